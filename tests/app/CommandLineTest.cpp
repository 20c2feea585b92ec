// The program as a black box: its command line, exit codes, log file and determinism.

#include "app/BuildPaths.h"
#include "engine/store/PrefsStore.h"
#include "engine/store/backend/Database.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreOnDisk.h"

#include "engine/core/FieldCodec.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <sstream>

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

namespace {

// What one run of the program left behind. The exit code stays -1 when the program did not exit by
// itself, for example when a signal ended it, so no expected code can match a crash.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as empty text rather than failing here, so a test that only
// compares two files has to check that they hold something.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a small content folder with two scenes: Start, at build index 0, holds the
// loading manager, and Field holds the play button that tests dump to prove the game got there.
// Tests that need other scenes write over these files or pass their own scene file or content
// folder.
class CommandLineTest : public testing_support::EngineTest {
protected:
    CommandLineTest() {
        WriteFile("content/build.json", R"({"scenes": ["Start", "Field"]})");
        WriteFile("content/scenes/Start.json", R"({"objects": [
            {"name": "Starter", "components": [{"type": "TarnLoadingManager"}]}]})");
        WriteFile("content/scenes/Field.json", R"({"objects": [
            {"name": "Play Button", "components": [{"type": "UIEventsPublisher"}]}]})");
    }

    // Runs the program on the test's content folder, or on another one. What it caches stays in
    // the test's folder.
    ProgramRun Skylark(const std::string& arguments, std::string content = {},
                       const std::string& environment = {}) {
        std::filesystem::path dir = TempDir();
        if (content.empty()) content = (dir / "content").string();
        // The line goes through the shell, so quotes in the arguments work as they do for a
        // player, and the environment assignments must stand before the program's name. Every run
        // in a test shares the same store and cache, while out.txt and err.txt are overwritten
        // each time.
        std::string command = "XDG_CACHE_HOME=" + (dir / "cache").string() + " " + environment +
                              " " + std::string(app::build::GameProgram()) + " --content " +
                              content + " --prefs " + (dir / "prefs.db").string() + " " +
                              arguments + " >" + (dir / "out.txt").string() + " 2>" +
                              (dir / "err.txt").string();
        ProgramRun run;
        int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadText(dir / "out.txt");
        run.err = ReadText(dir / "err.txt");
        return run;
    }
};

TEST_F(CommandLineTest, ListsTheBuildList) {
    ProgramRun run = Skylark("--list-scenes");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Compared whole, so anything else printed to standard output, such as a log line, fails the
    // test.
    EXPECT_EQ(run.out, "0 Start\n1 Field\n");
    // The listing keeps to the store it was given, not the player's.
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "prefs.db"));
}

TEST_F(CommandLineTest, ListsComponentsWithFieldsAndMethods) {
    ProgramRun run = Skylark("--list-components");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The component's name, the newline and the field are matched as one piece, which also checks
    // that the field comes directly under its own component, with its type and default value.
    EXPECT_THAT(run.out, HasSubstr("TarnLoadingManager\n  field logoAnimator: Animator = null\n"));
    EXPECT_THAT(run.out, HasSubstr("UIEventsPublisher\n  method PublishPlay()\n"));
}

TEST_F(CommandLineTest, LogFileHasFrameTimesLevelAndText) {
    WriteFile("dump.txt", "0 dump Starter TarnLoadingManager\n");
    ProgramRun run = Skylark("--headless --frames 3 --input " + (TempDir() / "dump.txt").string() +
                             " --log " + (TempDir() / "run.log").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string log = ReadText(TempDir() / "run.log");
    // The columns are separated by tabs: the frame, two times, the level and the text. The scene
    // is loaded in frame 0, and a script line for time 0 takes effect in frame 1, at 1/60 s =
    // 0.0167.
    EXPECT_THAT(log, StartsWith("0\t0.0000\t0.0000\tI\tScene loaded: Start\n"
                                "1\t0.0167\t0.0167\tI\tDUMP Starter TarnLoadingManager "
                                "{\"enabled\":true,"));
}

TEST_F(CommandLineTest, StartsAtBuildIndexZeroWhichLoadsTheNext) {
    // The dump at 3.2 s can only find the play button if Field has replaced Start by then, and the
    // run goes on just long enough, to 3.3 s, to carry it out.
    WriteFile("dump.txt", "3.2 dump \"Play Button\" UIEventsPublisher\n");
    ProgramRun run =
        Skylark("--headless --seconds 3.3 --input " + (TempDir() / "dump.txt").string() +
                " --log " + (TempDir() / "run.log").string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("DUMP Play Button UIEventsPublisher {\"enabled\":true,"));
    // After the startup timeline and the consent, which the advertisements are told.
    std::string log = ReadText(TempDir() / "run.log");
    // 3.1333 s is 188 frames of 1/60 s. The exact time is pinned, so a change to the length of the
    // startup timeline shows up here.
    EXPECT_THAT(log, HasSubstr("\t3.1333\tI\tScene loaded: Field\n"));
    EXPECT_THAT(run.out, HasSubstr("Advertisement consent: True"));
}

TEST_F(CommandLineTest, SkipIntroGoesToTheNextSceneAtOnceStillSettlingTheConsent) {
    // At 0.3 s the ordinary start would still be in its startup scene, which it leaves at 3.1333
    // s, so finding the play button now proves that the intro was skipped.
    WriteFile("dump.txt", "0.3 dump \"Play Button\" UIEventsPublisher\n");
    ProgramRun run = Skylark("--headless --skip-intro --seconds 0.4 --input " +
                             (TempDir() / "dump.txt").string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("DUMP Play Button UIEventsPublisher"));
    EXPECT_THAT(run.out, HasSubstr("Advertisement consent: True"));
}

// A headless run can check what is shown and where: every dump tells whether the component is
// on and its object shown, and where the object is; `dump OBJECT Transform` gives its whole
// transform, world and local.
TEST_F(CommandLineTest, DumpsWhetherAnObjectIsShownAndWhereItIs) {
    // The carrier is moved, turned and scaled so that the rider's world and local values differ in
    // position, angles and scale; a dump that mixed the two up would fail. The rider's component
    // is off on a shown object, and the hidden object's component is on, which tells the two
    // switches apart.
    WriteFile("where.json", R"({"objects": [
        {"name": "Carrier", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2,
         "children": [{"name": "Rider", "position": [0, 1, 3], "rotation": [10, 20, 30],
           "components": [{"type": "UIEventsPublisher", "enabled": false}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "UIEventsPublisher"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize"}],
         "children": [
          {"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [40, 30],
            "sizeDelta": [200, 100]}]}]}]})");
    WriteFile("dump.txt",
              "0 dump Carrier/Rider Transform\n0 dump Carrier/Rider UIEventsPublisher\n"
              "0 dump Hidden UIEventsPublisher\n0 dump Canvas/Badge Transform\n"
              "0 dump Nobody Transform\n");
    ProgramRun run =
        Skylark("--headless --frames 2 --scene-file " + (TempDir() / "where.json").string() +
                " --input " + (TempDir() / "dump.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Parses the object that follows the given heading, from its first brace to the end of the
    // line, so it relies on a dump taking exactly one line. The heading includes the component,
    // since the rider is dumped twice.
    auto dumpOf = [&](const std::string& head) {
        size_t at = run.out.find("DUMP " + head + " {");
        EXPECT_NE(at, std::string::npos) << head;
        if (at == std::string::npos) return engine::Json();
        size_t start = run.out.find('{', at);
        return engine::Json::parse(run.out.substr(start, run.out.find('\n', start) - start));
    };
    auto near = [](const engine::Json& v, std::vector<float> expected) {
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(v[i].get<float>(), expected[i], 1e-3f) << v.dump();
    };
    engine::Json rider = dumpOf("Carrier/Rider Transform");
    near(rider["localPosition"], {0, 1, 3});
    // The local offset (0, 1, 3) doubles to (0, 2, 6), turns to (6, 2, 0) and is added to the
    // carrier's (10, 0, 0).
    near(rider["position"], {16, 2, 0});  // the carrier turns +z to +x and doubles the size
    near(rider["localEulerAngles"], {10, 20, 30});
    // The carrier turns about the vertical axis only, so its 90 degrees add to the rider's 20, and
    // the other two angles stay as they are.
    near(rider["eulerAngles"], {10, 110, 30});
    near(rider["localScale"], {1, 1, 1});
    near(rider["lossyScale"], {2, 2, 2});
    EXPECT_EQ(rider["activeInHierarchy"], true);

    engine::Json component = dumpOf("Carrier/Rider UIEventsPublisher");
    EXPECT_EQ(component["enabled"], false);
    near(component["gameObject"]["position"], {16, 2, 0});
    engine::Json hidden = dumpOf("Hidden UIEventsPublisher");
    // A component keeps its own switch when its object is inactive; only the object's two flags
    // tell that it is not shown.
    EXPECT_EQ(hidden["enabled"], true);
    EXPECT_EQ(hidden["gameObject"]["activeSelf"], false);
    EXPECT_EQ(hidden["gameObject"]["activeInHierarchy"], false);
    // An interface element is placed on the screen (the headless screen is 1280 x 720).
    near(dumpOf("Canvas/Badge Transform")["screenRect"], {40, 30, 200, 100});
    // A dump of an unknown object is reported but does not stop the run: the exit code above is
    // still 0. Both streams are searched, so the test does not depend on which one carries the
    // message.
    EXPECT_THAT(run.out + run.err, HasSubstr("no object named \"Nobody\""));
}

TEST_F(CommandLineTest, TwoRunsWithTheSameInputWriteTheSameLog) {
    // The script mixes a method call, a change of time scale and a scene load, so that
    // repeatability is tested across all of them. Its quit at 2 s comes well before the 5 s limit.
    WriteFile("script.txt",
              "0.25 call \"Play Button\" UIEventsPublisher PublishPlay\n"
              "0.5 timescale 0.5\n"
              "1.0 dump \"Play Button\" UIEventsPublisher\n"
              "1.5 load Start\n"
              "2.0 quit\n");
    std::string common =
        "--headless --seconds 5 --seed 7 --input " + (TempDir() / "script.txt").string();
    ASSERT_EQ(Skylark(common + " --log " + (TempDir() / "a.log").string()).exitCode, 0);
    ASSERT_EQ(Skylark(common + " --log " + (TempDir() / "b.log").string()).exitCode, 0);
    std::string first = ReadText(TempDir() / "a.log"), second = ReadText(TempDir() / "b.log");
    // Two missing logs would both read as empty and compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST_F(CommandLineTest, AStoreThatCannotBeCreatedStopsTheStart) {
    // A path that leads through a plain file cannot be created by any user, not even one with full
    // rights, which taking away a folder's permissions would not ensure.
    WriteFile("plain-file", "not a folder");
    std::string dir = TempDir().string();
    // The command is built by hand because Skylark() passes a working --prefs of its own.
    std::string command = std::string(app::build::GameProgram()) + " --content " + dir +
                          "/content --prefs " + dir +
                          "/plain-file/prefs.db --headless --frames 1 2>" + dir + "/err.txt";
    int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_THAT(ReadText(TempDir() / "err.txt"), HasSubstr("plain-file/prefs.db"));
}

// A second game started on a store another game has open is refused at once, saying which
// process has it, and touches nothing of the first game's.
TEST_F(CommandLineTest, ASecondGameOnTheSameStoreIsRefused) {
    // The test itself plays the first game and keeps the store open during the run, which is why
    // the refusal has to name the test's own process id.
    engine::PrefsStore firstGame(TempDir() / "prefs.db");
    firstGame.SetInt("TOTAL_SCORE", 2800);
    ASSERT_TRUE(firstGame.Save());
    ProgramRun run = Skylark("--headless --frames 1");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.err, HasSubstr((TempDir() / "prefs.db").string()));
    EXPECT_THAT(run.err,
                HasSubstr("in use by another game (process " + std::to_string(::getpid()) + ")"));
    EXPECT_THAT(run.err, HasSubstr("--prefs"));
    // Read from the file rather than from firstGame, whose value in memory would not show a change
    // made by the second game.
    EXPECT_EQ(testing_support::StoredOnDisk(TempDir() / "prefs.db", "TOTAL_SCORE"), 2800);
}

// Another program holds the store for the whole run: the level's save neither stops the game
// nor is lost in silence; at the end the player is told what could not be kept.
TEST_F(CommandLineTest, AStoreHeldToTheEndTellsThePlayerWhatIsLost) {
    WriteFile("level.json", R"({"objects": [
        {"name": "LevelScripts", "components": [{"type": "GameProgressTracker"}]}]})");
    WriteFile("end.txt", "0.1 call LevelScripts GameProgressTracker RegisterLevelComplete\n");
    { engine::PrefsStore(TempDir() / "prefs.db").SetInt("TOTAL_SCORE", 100); }
    // The store in the block above is already closed, so what the game meets is a busy database
    // and not another game. BEGIN IMMEDIATE takes SQLite's write lock without changing anything,
    // and with no commit the lock lasts until otherProgram goes at the end of the test.
    auto otherProgram = engine::Database::Open(TempDir() / "prefs.db", "SELECT 1");
    otherProgram->Execute("BEGIN IMMEDIATE");
    ProgramRun run =
        Skylark("--headless --seconds 2.5 --scene-file " + (TempDir() / "level.json").string() +
                " --input " + (TempDir() / "end.txt").string());
    // The run fails only at its end: the end popup checked next shows that the level was completed
    // while the store was locked.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_THAT(run.out, HasSubstr("ShowEndPopup: True True"));
    EXPECT_THAT(run.err, HasSubstr("The progress of this session could not be saved to " +
                                   (TempDir() / "prefs.db").string()));
    EXPECT_THAT(run.err, HasSubstr("locked"));
    // The score is listed as a change and the tutorial mark as a value. The level earned nothing,
    // so its change is +0, and the 100 stored earlier does not appear in it.
    EXPECT_THAT(run.err, HasSubstr("TOTAL_SCORE +0"));
    EXPECT_THAT(run.err, HasSubstr("TUTORIAL = 1"));
}

TEST_F(CommandLineTest, TakesAScreenshotWithoutADisplay) {
    WriteFile("view.json", R"({"objects": [
        {"name": "Camera", "position": [0, 1, -5], "components": [{"type": "Camera"}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Box"}]}]})");
    // Run without --headless, since a picture has to be drawn.
    std::string shot = (TempDir() / "shot.png").string();
    ProgramRun run = Skylark("--scene-file " + (TempDir() / "view.json").string() +
                             " --width 320 --height 200" + " --screenshot " + shot + " --at 0.25");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string png = ReadText(shot);
    // A PNG file starts with a signature of 8 bytes, of which the second to fourth spell the
    // format's name. The size is asserted first because substr throws when it starts past the end
    // of the text.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// One way of starting the game and the effects it should report. Both renderers have an expected
// text, because the machine running the test decides which of them draws. An @ in the arguments
// stands for the test's folder, which is not known when the table is built.
struct EffectsCase {
    const char* name;
    const char* arguments;
    const char* onSoftware;  // what the log says a software renderer draws with
    const char* onGpu;
};

// The leading colon ties the text to the end of the renderer's description in the log, so a
// mention of effects elsewhere does not match.
constexpr const char* kLight = ": light effects, no bloom";
constexpr const char* kFull = ": full effects";

class EffectsQualityTest : public CommandLineTest,
                           public testing::WithParamInterface<EffectsCase> {};

// A live window on a software renderer leaves the bloom out unless told otherwise; the log
// says which renderer draws and with what.
TEST_P(EffectsQualityTest, ChoosesAndReportsTheEffects) {
    WriteFile("view.json", R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera"}, {"type": "Bloom"}]}]})");
    WriteFile("quit.txt", "0 quit\n");
    std::filesystem::path log = TempDir() / "run.log";
    std::string arguments = GetParam().arguments;
    // Only the first @ is replaced, so a case can name one file at most.
    if (size_t at = arguments.find("@"); at != std::string::npos)
        arguments.replace(at, 1, TempDir().string() + "/");
    // SDL's offscreen driver gives a live window without a display, and the null driver gives
    // sound without a device. The empty braces keep the test's own content folder.
    ProgramRun run =
        Skylark("--scene-file " + (TempDir() / "view.json").string() +
                    " --width 160 --height 120 --log " + log.string() + " " + arguments,
                {}, "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string text = ReadText(log);
    // Asserted first, because without this line the search below would find no software renderer
    // and the test would go on to blame the effects.
    ASSERT_THAT(text, HasSubstr("Drawing with "));
    bool software = text.find("(a software renderer)") != std::string::npos;
    EXPECT_THAT(text, HasSubstr(software ? GetParam().onSoftware : GetParam().onGpu));
}

// Only the first case expects different effects from the two renderers. An explicit choice holds
// on both, and a screenshot gets the full effects even on software. The live cases end through the
// quit script, the screenshot case by itself once the picture is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectsQualityTest,
    testing::Values(EffectsCase{"LiveWindowByDefault", "--input @quit.txt", kLight, kFull},
                    EffectsCase{"AskedForFull", "--input @quit.txt --effects full", kFull, kFull},
                    EffectsCase{"AskedForLight", "--input @quit.txt --effects light", kLight,
                                kLight},
                    EffectsCase{"Screenshot", "--screenshot @shot.png --at 0", kFull, kFull}),
    [](const testing::TestParamInfo<EffectsCase>& info) { return info.param.name; });

// The second start loads the shader programs the first one compiled.
TEST_F(CommandLineTest, KeepsItsShaderProgramsForTheNextStart) {
    WriteFile("view.json", R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera"}]}]})");
    WriteFile("quit.txt", "0 quit\n");
    // Lies under the cache folder that Skylark() sets through XDG_CACHE_HOME, so the first start
    // is sure to find it empty and the player's own cache is left alone.
    std::string folder = (TempDir() / "cache" / "skylark" / "programs").string();
    // What the log must and must not say for one start. The two starts swap the texts: the first
    // loads 0 programs and compiles some, the second loads some and compiles 0. The punctuation
    // before each 0 keeps a count such as 10 from matching.
    struct Start {
        const char* says;
        const char* doesNotSay;
    };
    for (Start start :
         {Start{": 0 loaded from ", ", 0 compiled"}, Start{", 0 compiled", ": 0 loaded from "}}) {
        std::filesystem::path log = TempDir() / "run.log";
        // Without this the second pass could read the lines of the first if the program failed to
        // write its log.
        std::filesystem::remove(log);
        ProgramRun run = Skylark("--scene-file " + (TempDir() / "view.json").string() +
                                     " --width 160 --height 120 --input " +
                                     (TempDir() / "quit.txt").string() + " --log " + log.string(),
                                 {}, "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string text = ReadText(log);
        ASSERT_THAT(text, HasSubstr("Shader programs: ")) << text;
        EXPECT_THAT(text, HasSubstr(folder));
        EXPECT_THAT(text, HasSubstr(start.says));
        EXPECT_THAT(text, Not(HasSubstr(start.doesNotSay)));
    }
    EXPECT_FALSE(std::filesystem::is_empty(folder));
}

TEST_F(CommandLineTest, AFlightOfTheTestLevelRepeatsItselfExactly) {
    // The inputs overlap, with bank and pitch held together between 4 and 5 s, and the two dumps
    // record the controller in flight and then the body, so a small drift between the runs shows
    // up in the log's numbers.
    WriteFile("flight.txt",
              "2 axis Roll 0.3\n"
              "4 axis Pitch -0.2\n"
              "5 axis Roll 0\n"
              "6 dump Aircraft AeroplaneController\n"
              "8 dump Aircraft Rigidbody\n");
    // Uses the game's real content, since the test level is not in the fixture's folder. The run
    // lasts 8.5 s so that the last dump, at 8 s, is included.
    std::string common = "--headless --scene TestLevel --seconds 8.5 --seed 3 --input " +
                         (TempDir() / "flight.txt").string();
    ASSERT_EQ(Skylark(common + " --log " + (TempDir() / "a.log").string(), app::build::ContentDir())
                  .exitCode,
              0);
    ASSERT_EQ(Skylark(common + " --log " + (TempDir() / "b.log").string(), app::build::ContentDir())
                  .exitCode,
              0);
    std::string first = ReadText(TempDir() / "a.log");
    // Shows that the aircraft was there and was dumped; two logs without a flight would also be
    // equal.
    EXPECT_THAT(first, HasSubstr("DUMP Aircraft AeroplaneController"));
    EXPECT_EQ(first, ReadText(TempDir() / "b.log"));
}

// The demo in a drone scene: the drone pilot flies the office and back, and the run ends two
// seconds after its report rather than running out the demo's 150 s.
TEST_F(CommandLineTest, TheDemoFliesTheDroneAndEndsAfterItsReport) {
    // A tripwire: the line is printed only if the run is still going at 25 s, so its absence
    // proves that the demo ended itself. No --seconds is given, as that would end the run in any
    // case.
    WriteFile("late.txt", "25 dump Drone DroneMovementScript\n");
    ProgramRun run =
        Skylark("--headless --scene Office --demo --input " + (TempDir() / "late.txt").string(),
                app::build::ContentDir());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("DRONE PILOT: 2/2 points, "));
    // The newline is part of the text, so nothing may follow the claim that the drone touched
    // nothing.
    EXPECT_THAT(run.out, HasSubstr(" s, touched nothing\n"));
    EXPECT_THAT(run.out, Not(HasSubstr("DUMP Drone"))) << "the run went on past its end";
}

TEST_F(CommandLineTest, TheSceneFormatExampleLoads) {
    // The docs folder lies beside the content folder. Reading the example from the document itself
    // keeps it from falling behind the format.
    std::string doc = ReadText(std::filesystem::path(app::build::ContentDir()).parent_path() /
                               "docs/scene-format.md");
    size_t start = doc.find("```json\n");
    ASSERT_NE(start, std::string::npos);
    // Steps over the opening fence, which is 8 characters with its newline, so that the search
    // below finds the closing fence. Only the first JSON block of the document is tried.
    start += 8;
    WriteFile("example.json", doc.substr(start, doc.find("```", start) - start));
    ProgramRun run =
        Skylark("--headless --frames 2 --scene-file " + (TempDir() / "example.json").string());
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

// One start that must fail. Every text in the list has to appear in the error output, in any
// order. In the table at the end of the file, exit code 2 goes with unknown options, options that
// exclude each other and values out of range; 1 goes with bad files, a scene that is not listed, a
// bad platform setting and a failed log.
struct FailureCase {
    const char* name;
    const char* arguments;
    int exitCode;
    std::vector<const char*> mentions;
};

class FailureTest : public CommandLineTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, ExitsWithAClearMessage) {
    WriteFile("content/scenes/Broken.json", R"({"objects": [{"id": 3, "name": "Plane",
        "components": [{"type": "TarnLoadingManager", "skipIntro": "two"}]}]})");
    WriteFile("bad-script.txt", "0 dump A B\nsoon quit\n");
    std::string arguments = GetParam().arguments;
    size_t at = arguments.find("@");
    if (at != std::string::npos) arguments.replace(at, 1, TempDir().string() + "/");
    ProgramRun run = Skylark(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    for (const char* mention : GetParam().mentions)
        EXPECT_THAT(run.err, HasSubstr(mention));
    // Ranges are said in words, never as the largest double.
    EXPECT_THAT(run.err, Not(HasSubstr("1797693134862315")));
}

// A build list and a Field scene that replace the fixture's own, with the texts the error output
// must contain. The Start scene stays as the fixture wrote it.
struct StartCase {
    const char* name;
    const char* buildList;
    const char* field;  // the Field scene's text
    std::vector<const char*> mentions;
};

class StartFailureTest : public CommandLineTest, public testing::WithParamInterface<StartCase> {};

// A game whose startup scene cannot lead on stops with the reason instead of showing the
// startup scene for ever.
TEST_P(StartFailureTest, IsAClearStartUpError) {
    WriteFile("content/build.json", GetParam().buildList);
    WriteFile("content/scenes/Field.json", GetParam().field);
    // The fixture's ordinary start leaves the startup scene after about 3.1 s, so 5 s leaves time
    // for the step to the next scene to be tried and to fail.
    ProgramRun run = Skylark("--headless --seconds 5");
    EXPECT_EQ(run.exitCode, 1);
    for (const char* mention : GetParam().mentions)
        EXPECT_THAT(run.err, HasSubstr(mention));
}

// The cases fail at different steps: no scene to start with, no scene at build index 1, and a
// scene that is listed and present but cannot be built. Only the last one reads the Field text, so
// the others leave it empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartFailureTest,
    testing::Values(StartCase{"EmptyBuildList", R"({"scenes": []})", "{}", {"build.json", "empty"}},
                    StartCase{"NoSceneAfterTheStartupScene",
                              R"({"scenes": ["Start"]})",
                              "{}",
                              {"cannot go on from its startup scene", "build index 1"}},
                    StartCase{
                        "ABrokenSceneAfterTheStartupScene",
                        R"({"scenes": ["Start", "Field"]})",
                        R"({"objects": [{"name": "Menu", "components": [{"type": "Nope"}]}]})",
                        {"cannot go on from its startup scene", "scenes/Field.json",
                         "unknown component type"}}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// Files that would hang the start or fill the memory are refused at once, naming the bound.
TEST_F(CommandLineTest, AFileThatIsNotPlainOrTooLargeIsRefused) {
    // Opening a pipe that nobody writes to blocks, so the program has to look at the kind of file
    // before it opens it. If that check went missing, this test would hang rather than fail.
    ASSERT_EQ(::mkfifo((TempDir() / "pipe").c_str(), 0644), 0);
    // One byte over the limit: 1 << 20 is 1048576, so the file has 1048577 bytes. Resizing an
    // empty file sets the length without writing the contents.
    std::filesystem::resize_file(WriteFile("long.txt", ""), (1 << 20) + 1);
    struct Case {
        std::string arguments;
        const char* says;
    };
    // The two devices can be read without end, so a limit checked only after reading the whole
    // file would never be reached.
    for (const Case& c :
         {Case{"--input " + (TempDir() / "pipe").string(), "(it is a named pipe)"},
          Case{"--input " + (TempDir() / "long.txt").string(),
               "is 1048577 bytes, more than the 1 MB (1048576 bytes) an input script may have"},
          Case{"--scene-file /dev/zero", "/dev/zero: is not a regular file (it is a device)"},
          Case{"--scene-file /dev/urandom", "(it is a device)"}}) {
        ProgramRun run = Skylark("--headless --frames 1 " + c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
}

TEST_F(CommandLineTest, APlatformSettingNoServiceReadsIsReported) {
    // One setting is unknown and one is read, so the test shows that only the unread one is
    // complained about. The message still has to mention signed_in, but not as a rejected setting,
    // and the run succeeds because this is only a warning.
    ProgramRun run = Skylark("--headless --frames 2 --platform warp=9 --platform signed_in=true");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_THAT(run.err, HasSubstr("--platform warp=9: no service of this run reads \"warp\""));
    EXPECT_THAT(run.err, HasSubstr("signed_in"));
    EXPECT_THAT(run.err, Not(HasSubstr("--platform signed_in")));
}

// Numbers are tried as text, as nan, out of range and with a unit or fraction attached; nan needs
// its own cases because every ordered comparison with it is false. The frame count of twenty nines
// does not fit in 64 bits, and the message must still repeat it as typed. The quotes in the case
// without a scene name reach the program as an empty argument through the shell. /dev/full opens
// normally and fails only when written to, so the last case covers a log that breaks during the
// run rather than at its start.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    testing::Values(
        FailureCase{
            "BadSceneField",
            "--headless --scene-file @content/scenes/Broken.json",
            1,
            {"Broken.json", "\"Plane\" (id 3)", "TarnLoadingManager", "skipIntro", "expected"}},
        FailureCase{
            "SceneNotInBuildList", "--headless --scene Nowhere", 1, {"\"Nowhere\"", "build list"}},
        FailureCase{
            "BadScriptLine", "--headless --input @bad-script.txt", 1, {"line 2", "\"soon\""}},
        FailureCase{"MissingScript", "--headless --input @none.txt", 1, {"none.txt"}},
        FailureCase{"UnknownOption", "--headless --fly", 2, {"--fly"}},
        FailureCase{"UnknownEffects", "--headless --effects shiny", 2, {"--effects", "shiny"}},
        FailureCase{"BadPlatformSetting", "--headless --platform ad", 1, {"--platform", "ad"}},
        FailureCase{"FrameLengthNotANumber", "--headless --dt nan --seconds 1", 2, {"--dt", "nan"}},
        FailureCase{"FrameTooShortToEverEnd", "--headless --dt 1e-300", 2, {"--dt", "0.0001"}},
        FailureCase{"FrameLongerThanASecond", "--headless --dt 5", 2, {"--dt", "5"}},
        FailureCase{"RunLengthNotANumber", "--headless --seconds nan", 2, {"--seconds", "nan"}},
        FailureCase{"RunLengthNotANumberAtAll", "--headless --seconds 2s", 2, {"--seconds", "2s"}},
        FailureCase{"RunPastTheLongest", "--headless --seconds 1e9", 2, {"--seconds", "1e9"}},
        FailureCase{"ScreenshotTimeNotANumber", "--headless --at nan", 2, {"--at", "nan"}},
        FailureCase{"WindowWithNoWidth", "--headless --width 0", 2, {"--width", "0", "1 to 16384"}},
        FailureCase{"WindowTooTall", "--headless --height 20000", 2, {"--height", "20000"}},
        FailureCase{"WindowOfPartPixels", "--headless --width 1280.5", 2, {"--width", "1280.5"}},
        FailureCase{
            "FramesPastTheMost",
            "--headless --frames 99999999999999999999",
            2,
            {"--frames", "99999999999999999999", "whole number of frames from 0 to 100000000"}},
        FailureCase{
            "FramesNegative", "--headless --frames -1", 2, {"--frames", "from 0 to 100000000"}},
        FailureCase{"SeedNegative", "--headless --seed -1", 2, {"--seed", "from 0 to 4294967295"}},
        FailureCase{"SceneWithNoName", "--headless --scene ''", 2, {"--scene", "an empty name"}},
        FailureCase{"SceneAndSceneFile",
                    "--headless --scene Start --scene-file @content/scenes/Field.json",
                    2,
                    {"--scene-file", "excludes", "--scene"}},
        FailureCase{"ScriptIsAFolder",
                    "--headless --input @content",
                    1,
                    {"content", "not a regular file (it is a folder)"}},
        FailureCase{"LogOnAFullDisk",
                    "--headless --frames 3 --log /dev/full",
                    1,
                    {"--log /dev/full", "writing failed", "No space left on device"}}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
