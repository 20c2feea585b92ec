// The native alert: its log line, the button press that closes it, and a native dialog's hook.

#include "engine/platform/AlertDialog.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

using namespace engine;
using testing::ElementsAre;

namespace {

// Shows alerts and presses their button from code, recording in a list which closing actions ran
// and in what order. Show logs the alert and opens it, or queues it behind those already open, and
// Press closes the front one and runs its action. The last test overrides the Present hook to
// stand for a dialog that is answered before Show returns.
class AlertDialogTest : public testing_support::EngineTest {
  protected:
    AlertDialog alert;
    std::vector<std::string> closed;
};

TEST_F(AlertDialogTest, StaysOpenUntilPressedThenRunsItsActionOnce) {
    alert.Show("Game Center hatası", "Oyuncu giriş yapmadı", "OK",
               [this] { closed.push_back("closed"); });
    EXPECT_TRUE(log.Contains("ALERT \"Game Center hatası\" \"Oyuncu giriş yapmadı\" [OK]"));
    ASSERT_TRUE(alert.IsOpen());
    EXPECT_EQ(alert.openAlert()->title, "Game Center hatası");
    // Thirty frames pass without a press, and the alert must neither close by itself nor run its
    // action.
    Step(30);
    EXPECT_TRUE(closed.empty());

    EXPECT_TRUE(alert.Press());
    EXPECT_THAT(closed, ElementsAre("closed"));
    EXPECT_FALSE(alert.IsOpen());
    // With nothing open, Press returns false and does not run the old action again.
    EXPECT_FALSE(alert.Press());
    EXPECT_THAT(closed, ElementsAre("closed"));
}

TEST_F(AlertDialogTest, AlertsCloseInTheOrderShown) {
    alert.Show("First", "one", "OK", [this] { closed.push_back("First"); });
    alert.Show("Second", "two", "Fine", [this] { closed.push_back("Second"); });
    // Shown without a closing action, so pressing it must work and add nothing to the list.
    alert.Show("Third", "three", "OK");  // no action
    EXPECT_EQ(alert.openAlert()->title, "First");
    EXPECT_TRUE(alert.Press());
    EXPECT_EQ(alert.openAlert()->title, "Second");
    EXPECT_TRUE(alert.Press());
    EXPECT_TRUE(alert.Press());
    EXPECT_THAT(closed, ElementsAre("First", "Second"));
    EXPECT_FALSE(alert.IsOpen());
}

TEST_F(AlertDialogTest, AnActionMayShowTheNextAlert) {
    // The action calls Show while Press is still running. The new alert must survive the end of
    // that Press, which may close only the one that was pressed.
    alert.Show("Question", "again?", "Yes", [this] { alert.Show("Answer", "again", "OK"); });
    alert.Press();
    ASSERT_TRUE(alert.IsOpen());
    EXPECT_EQ(alert.openAlert()->title, "Answer");
}

// A native dialog that blocks until answered, as a message box does.
class AnsweredAtOnce : public AlertDialog {
  public:
    std::vector<std::string> presented;

  protected:
    void Present(const Alert& alert) override {
        presented.push_back(alert.title + "/" + alert.message + "/" + alert.button);
        // Answers from inside Show, before it returns. The texts are copied first because Press
        // closes the alert that the reference stands for.
        Press();
    }
};

TEST_F(AlertDialogTest, ANativeDialogPresentsAndAnswers) {
    AnsweredAtOnce native;
    native.Show("Game Center Unavailable", "Player is not signed in", "OK",
                [this] { closed.push_back("closed"); });
    EXPECT_THAT(native.presented,
                ElementsAre("Game Center Unavailable/Player is not signed in/OK"));
    EXPECT_THAT(closed, ElementsAre("closed"));
    EXPECT_FALSE(native.IsOpen());
    // The log line is still written, and just once, although Present is overridden and writes none
    // itself.
    EXPECT_EQ(log.Count("ALERT \"Game Center Unavailable\""), 1);
}

}  // namespace
