// The leaderboard: the end popup's score submission and what it reports, and the leaderboard
// button with the notice in the device's language when the player is not signed in.

#include "tests/game/level/LevelFixture.h"

#include "game/options/Options.h"

#include "engine/platform/Platform.h"

#include <gmock/gmock.h>

using namespace Skylark;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Each test starts the game afresh with its own service flags, calls the tracker directly and
// reads the result from the log, the stored totals and the platform's state.
class GameProgressTrackerLeaderboardTest : public testing_support::LevelFixture {
protected:
    // A new run with these services, in a level whose start has run.
    void PlayLevel(std::vector<std::string> platform) {
        Restart(std::move(platform));
        // The log is cleared after the restart but before the level loads, so it still records the
        // hub's sign-in at start-up, which later tests look for.
        log.Clear();
        TutorialSeen();
        StartLevel({{0}});
        Step(2);  // the hub has started and any sign-in has answered
    }
    engine::Platform& platform() { return engine::Platform::Current(); }
};

TEST_F(GameProgressTrackerLeaderboardTest, TheNewTotalIsSubmittedAndTheOutcomeLogged) {
    // Each row pairs the service flags with two lines: the games service's own and the tracker's
    // report. Both must carry the same outcome word.
    struct Case {
        std::vector<std::string> platform;
        const char* service;  // the games service's own line
        const char* reported;
    };
    const Case cases[] = {
        {{"signed_in=true"},
         "Score 105 to leaderboard skylark_total_score: Success",
         "Submit score result: True message:Success"},
        {{"signed_in=true", "submit=fail"},
         "Score 105 to leaderboard skylark_total_score: SubmitFailed",
         "Submit score result: False message:SubmitFailed"},
        {{"signed_in=false", "sign_in_result=false"},
         "Score 105 to leaderboard skylark_total_score: NotLoggedIn",
         "Submit score result: False message:NotLoggedIn"},
    };
    for (const Case& c : cases) {
        PlayLevel(c.platform);
        // Setting the total back to 100 for each row keeps the 105 of the row before from adding
        // up: 100 stored plus 5 earned gives 105 every time.
        engine::Prefs::SetInt("TOTAL_SCORE", 100);
        LoadLevel("Level1");
        hub()->iCurrentScore = 5;
        tracker()->ShowEndPopup(true, true);
        // The popup does not wait for the service.
        EXPECT_THAT(LinesStartingWith("Submit score result: "), IsEmpty());
        // The total is already stored before the frame in which the service answers, so a failed
        // submission cannot cost the player the points.
        EXPECT_EQ(Stored("TOTAL_SCORE"), 105);
        Step(1);
        EXPECT_TRUE(log.Contains(c.service)) << c.service;
        EXPECT_THAT(LinesStartingWith("Submit score result: "), ElementsAre(c.reported));
        // Whatever the service said, the totals stay stored and nothing is tried again.
        Step(3);
        EXPECT_EQ(log.Count("Submit score result: "), 1);
        EXPECT_EQ(Stored("TOTAL_SCORE"), 105);
    }
}

TEST_F(GameProgressTrackerLeaderboardTest, ScoresGoToTheConfiguredLeaderboard) {
    PlayLevel({"signed_in=true"});
    // The id is changed on the running tracker after the level has started, so the submission has
    // to read the field when it sends the score.
    tracker()->leaderboardId = "weekly_pilots";
    // The level holds this one pickup and the test never calls ShowEndPopup, so the submission of
    // 100 has to follow from the pickup itself.
    Collect(Pickup(0));
    Step(1);
    EXPECT_TRUE(log.Contains("Score 100 to leaderboard weekly_pilots: Success"));
}

TEST_F(GameProgressTrackerLeaderboardTest, SignedOutPlayersAreToldInTheirLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* message;
    };
    // German expects the English texts, so it stands for a language that has no notice of its own.
    const Case cases[] = {
        {"Turkish", "Game Center hatası", "Oyuncu giriş yapmadı"},
        {"Japanese", "Game Centerは利用できません", "プレーヤーがサインインしていません"},
        {"English", "Game Center Unavailable", "Player is not signed in"},
        {"German", "Game Center Unavailable", "Player is not signed in"},
    };
    for (const Case& c : cases) {
        // With sign_in_result=false the sign-in at start-up fails too, so the player is still
        // signed out when the button is pressed.
        PlayLevel(
            {"signed_in=false", "sign_in_result=false", std::string("language=") + c.language});
        tracker()->ShowLeaderboard();
        // The prefix would also match longer lines, so this asks for exactly one line holding the
        // bare name.
        EXPECT_THAT(LinesStartingWith("ShowLeaderboard"), ElementsAre("ShowLeaderboard"));
        EXPECT_TRUE(log.Contains("Not Logged In !")) << c.language;
        const engine::Alert* alert = platform().alert().openAlert();
        // An assertion rather than an expectation, because the lines below read through the
        // pointer.
        ASSERT_NE(alert, nullptr) << c.language;
        EXPECT_EQ(alert->title, c.title);
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->button, "OK");
        EXPECT_FALSE(platform().games().leaderboardScreen().has_value());
        EXPECT_FALSE(log.Contains("Alert dialog closed"));

        int signIns = log.Count("Games service sign-in: ");  // the hub's, at start-up
        EXPECT_TRUE(platform().alert().Press());
        EXPECT_EQ(log.Count("Alert dialog closed"), 1) << c.language;
        EXPECT_FALSE(platform().alert().IsOpen());
        // Neither the button nor the notice asks for a sign-in.
        Step(2);
        EXPECT_EQ(log.Count("Games service sign-in: "), signIns) << c.language;
    }
}

// The language picked in the options speaks over the device's: in the notice at once, and in
// the hub's language from the next scene load.
TEST_F(GameProgressTrackerLeaderboardTest, TheLanguageChosenInTheOptionsSpeaksInTheNotice) {
    PlayLevel({"signed_in=false", "sign_in_result=false", "language=English"});
    // The device stays English while the option turns Turkish, so the notice and the hub disagree
    // until the next load: the notice follows the option, the hub keeps the language it loaded
    // with.
    Options::Set(Option::Language, static_cast<int>(LanguageChoice::Turkish));
    EXPECT_EQ(hub()->strLang, "English") << "until the next scene load";
    tracker()->ShowLeaderboard();
    ASSERT_TRUE(platform().alert().IsOpen());
    EXPECT_EQ(platform().alert().openAlert()->title, "Game Center hatası");
    // The Turkish notice is closed first, so that the alert read further down is the Japanese one.
    platform().alert().Press();
    LoadLevel("Level1");
    EXPECT_EQ(hub()->strLang, "Turkish");
    EXPECT_FALSE(hub()->bForJapan);
    // Japanese has to change both the language name and bForJapan, which Turkish left false.
    Options::Set(Option::Language, static_cast<int>(LanguageChoice::Japanese));
    LoadLevel("Level1");
    EXPECT_EQ(hub()->strLang, "Japanese");
    EXPECT_TRUE(hub()->bForJapan);
    tracker()->ShowLeaderboard();
    EXPECT_EQ(platform().alert().openAlert()->message, "プレーヤーがサインインしていません");
    platform().alert().Press();
    // Automatic hands the choice back to the device, whose language flag above is English.
    Options::Set(Option::Language, static_cast<int>(LanguageChoice::Automatic));
    LoadLevel("Level1");
    EXPECT_EQ(hub()->strLang, "English");
}

TEST_F(GameProgressTrackerLeaderboardTest, SignedInPlayersSeeTheLeaderboardWithoutANotice) {
    PlayLevel({"signed_in=true", "language=Turkish"});
    tracker()->ShowLeaderboard();
    EXPECT_EQ(log.Count("ShowLeaderboard"), 1);
    EXPECT_FALSE(log.Contains("Not Logged In !"));
    EXPECT_FALSE(platform().alert().IsOpen());
    ASSERT_TRUE(platform().games().leaderboardScreen().has_value());
    // Neither the scene nor this test sets leaderboardId, so this is the tracker's default.
    EXPECT_EQ(platform().games().leaderboardScreen()->leaderboard, "skylark_total_score");
}

TEST_F(GameProgressTrackerLeaderboardTest, APlayerSignedInWhenTheGameStartedSeesTheLeaderboard) {
    // The player begins signed out, and the hub's sign-in succeeds within the two frames PlayLevel
    // runs, so the button needs no sign-in of its own.
    PlayLevel({"signed_in=false", "sign_in_result=true"});
    ASSERT_TRUE(log.Contains("Login success: True"));
    tracker()->ShowLeaderboard();
    EXPECT_FALSE(platform().alert().IsOpen());
    EXPECT_TRUE(platform().games().leaderboardScreen().has_value());
}

TEST_F(GameProgressTrackerLeaderboardTest, TheLeaderboardButtonIsBoundByName) {
    PlayLevel({"signed_in=false", "sign_in_result=false"});
    // The method is looked up by its string name through the type information, so renaming it or
    // dropping its registration fails here even if the direct calls elsewhere still compile.
    const engine::MethodInfo* method = tracker()->type()->FindMethod("ShowLeaderboard");
    ASSERT_NE(method, nullptr);
    method->Call(*tracker(), {});
    // The player is signed out, so the open notice proves the looked-up method really ran.
    EXPECT_TRUE(platform().alert().IsOpen());
}

}  // namespace
