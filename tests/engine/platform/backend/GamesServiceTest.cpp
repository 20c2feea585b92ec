// The games service: sign-in and score submission as the settings script them, and the local
// desktop profile with its leaderboard.

#include "engine/platform/PlatformSettings.h"
#include "engine/platform/backend/HeadlessGamesService.h"
#include "engine/platform/backend/LocalGamesService.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace engine;
using testing::ElementsAre;

namespace {

// Records what the service reports, pumped by the frame loop.
class GamesServiceTest : public testing_support::EngineTest {
  protected:
    // Takes ownership of the service and has it pumped at the start of each frame. The listener
    // looks up `service` when it runs, so a test may call Use again to switch services; the
    // earlier listeners stay and pump the new one too.
    void Use(std::unique_ptr<GamesService> made) {
        service = std::move(made);
        engine->AddFrameStartListener(
            [this] { service->Pump(engine->clock().realtimeSinceStartup()); });
    }
    void SignIn() {
        service->SignIn([this](bool success) { signIns.push_back(success); });
    }
    // Joins the success flag and the result into one text, such as "False NotLoggedIn", so that a
    // single list checks both and their order.
    void Submit(int64_t score, std::string_view board = "total_score") {
        service->SubmitScore(board, score, [this](bool success, GamesResult result) {
            submissions.push_back(std::string(BoolText(success)) + " " + GamesResultName(result));
        });
    }

    std::unique_ptr<GamesService> service;
    std::vector<bool> signIns;
    std::vector<std::string> submissions;
};

// One row of the table: the settings that script the service and what it must report under them.
struct ScriptCase {
    const char* name;
    std::vector<std::string> settings;
    bool signedInAtStart;
    // Also the signed-in state expected once the report has come.
    bool signInReports;
    const char* submitReports;  // after the sign-in
};

class HeadlessScriptTest : public GamesServiceTest,
                           public testing::WithParamInterface<ScriptCase> {};

TEST_P(HeadlessScriptTest, ReportsWhatTheSettingsSay) {
    const ScriptCase& c = GetParam();
    Use(HeadlessGamesService::FromSettings(PlatformSettings::Parse(c.settings)));
    EXPECT_EQ(service->IsSignedIn(), c.signedInAtStart);
    SignIn();
    EXPECT_TRUE(signIns.empty()) << "reported inside the call";
    // The state must not run ahead of the report: both change with the next Pump, not inside the
    // call.
    EXPECT_EQ(service->IsSignedIn(), c.signedInAtStart);
    Step();
    EXPECT_THAT(signIns, ElementsAre(c.signInReports));
    EXPECT_EQ(service->IsSignedIn(), c.signInReports);
    Submit(105);
    // More frames than the answer needs, so a submission reported twice would show as a second
    // element.
    Step(3);
    EXPECT_THAT(submissions, ElementsAre(c.submitReports));
}

// AlreadySignedIn is the row to watch: its sign-in is scripted to be refused, yet it reports true,
// because a player who is signed in already stays so. The last argument turns the row's name into
// the test's name, which GoogleTest wants unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Settings, HeadlessScriptTest,
    testing::Values(
        ScriptCase{"Defaults", {}, false, true, "True Success"},
        ScriptCase{"SignInRefused", {"sign_in_result=false"}, false, false, "False NotLoggedIn"},
        ScriptCase{"AlreadySignedIn",
                   {"signed_in=true", "sign_in_result=false"},
                   true,
                   true,
                   "True Success"},
        ScriptCase{"SubmitFails", {"submit=fail"}, false, true, "False SubmitFailed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamesServiceTest, HeadlessSubmissionBeforeSignInIsNotLoggedIn) {
    // With default settings nobody is signed in at the start, although a sign-in would succeed if
    // asked for.
    Use(HeadlessGamesService::FromSettings(PlatformSettings()));
    Submit(10);
    Step();
    EXPECT_THAT(submissions, ElementsAre("False NotLoggedIn"));
    EXPECT_TRUE(log.Contains("Score 10 to leaderboard total_score: NotLoggedIn"));
}

TEST_F(GamesServiceTest, HeadlessLeaderboardOpensOnlyWhenSignedIn) {
    Use(HeadlessGamesService::FromSettings(PlatformSettings()));
    service->ShowLeaderboard("total_score");
    // ShowLeaderboard takes no callback, so a refusal shows only as a screen that is not there.
    EXPECT_FALSE(service->leaderboardScreen());
    SignIn();
    Step();
    service->ShowLeaderboard("total_score");
    // An ASSERT, because the next line reads through the screen and must not run without one.
    ASSERT_TRUE(service->leaderboardScreen());
    EXPECT_EQ(service->leaderboardScreen()->leaderboard, "total_score");
    service->CloseLeaderboard();
    EXPECT_FALSE(service->leaderboardScreen());
}

TEST(HeadlessGamesSettingsTest, RejectsValuesThatDoNotFit) {
    // Each text is parsed by itself, so one bad value cannot hide that another was accepted, and
    // the streamed text names the one that failed.
    for (const char* bad : {"signed_in=perhaps", "sign_in_result=", "submit=maybe"})
        EXPECT_THROW(HeadlessGamesService::FromSettings(PlatformSettings::Parse({bad})),
                     SettingError)
            << bad;
}

class LocalGamesServiceTest : public GamesServiceTest {
  protected:
    // Services made in the same test share one database file, whoever the player is. The top ten
    // test needs this to gather scores from twelve players.
    std::unique_ptr<LocalGamesService> Local(const std::string& player) {
        return std::make_unique<LocalGamesService>(player, TempDir() / "leaderboard.db");
    }
};

TEST_F(LocalGamesServiceTest, ThePlayerSignsInAndKeepsTheirBest) {
    Use(Local("Ada"));
    EXPECT_FALSE(service->IsSignedIn());
    // Submitted before the sign-in but answered in the same frame. Signing in afterwards does not
    // rescue a score that was sent too early.
    Submit(50);
    SignIn();
    Step();
    EXPECT_THAT(submissions, ElementsAre("False NotLoggedIn"));
    EXPECT_THAT(signIns, ElementsAre(true));
    EXPECT_TRUE(log.Contains("signed in as Ada"));

    Submit(300);
    // A lower score is still a successful submission, but it neither replaces the 300 nor adds a
    // second entry for Ada.
    Submit(200);
    Step();
    EXPECT_THAT(submissions, ElementsAre("False NotLoggedIn", "True Success", "True Success"));
    service->ShowLeaderboard("total_score");
    ASSERT_TRUE(service->leaderboardScreen());
    EXPECT_EQ(service->leaderboardScreen()->player, "Ada");
    EXPECT_THAT(service->leaderboardScreen()->topScores, ElementsAre(LeaderboardEntry{"Ada", 300}));
}

TEST_F(LocalGamesServiceTest, TheScreenShowsTheTopTenOfEveryoneOnThisComputer) {
    // Each round replaces the service with one for the next player, so the earlier scores can only
    // come from the shared file.
    for (int player = 1; player <= 12; ++player) {
        Use(Local("P" + std::to_string(player)));
        SignIn();
        Step();
        Submit(player * 10);
        Step();
    }
    service->ShowLeaderboard("total_score");
    const auto& top = service->leaderboardScreen()->topScores;
    // The scores run from 10 to 120. The ten best are 120 down to 30, so P1 with 10 and P2 with 20
    // drop off the end.
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top.front(), (LeaderboardEntry{"P12", 120}));
    EXPECT_EQ(top.back(), (LeaderboardEntry{"P3", 30}));
}

TEST_F(LocalGamesServiceTest, WithoutItsFileSignInFailsAndTheGameGoesOn) {
    // An ordinary file stands where the path below needs a directory, so the database cannot be
    // created there, whatever the permissions.
    std::ofstream(TempDir() / "plain").close();
    Use(std::make_unique<LocalGamesService>("Ada", TempDir() / "plain" / "leaderboard.db"));
    // The failure is logged once, when the service is made. From then on it answers requests with
    // failure and does not throw.
    EXPECT_EQ(log.Errors().size(), 1u);
    SignIn();
    Submit(10);
    Step();
    EXPECT_THAT(signIns, ElementsAre(false));
    EXPECT_THAT(submissions, ElementsAre("False NotLoggedIn"));
    service->ShowLeaderboard("total_score");
    EXPECT_FALSE(service->leaderboardScreen());
}

TEST_F(LocalGamesServiceTest, ThePlayerComesFromTheSettings) {
    // The second setting moves the database as well. The file exists as soon as the service is
    // made, before a sign-in.
    auto named = LocalGamesService::FromSettings(PlatformSettings::Parse(
        {"player=Grace", "leaderboard_db=" + (TempDir() / "scores.db").string()}));
    EXPECT_EQ(named->player(), "Grace");
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "scores.db"));
}

}  // namespace
