// Input script lines whose times or values the game cannot use: each stops the start with the
// line and what is wrong with it, rather than hanging the run or reaching the game as garbage.

#include "app/BuildPaths.h"
#include "app/InputScript.h"

#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using testing::HasSubstr;

namespace {

// Each BadLineCase becomes one parameterised test that runs the game program as a child process on
// a throwaway content folder and looks at its exit code and stderr. The fixture writes the
// content, RunWithScript adds the script, starts the program and collects both results, and the
// tests match pieces of the messages. ScriptRunTest borrows the same fixture for scripts that must
// run to the end with exit code 0. The last test starts no process and calls the value parser
// directly.
struct BadLineCase {
    const char* name;
    const char* line;
    // Every entry must appear somewhere in stderr. Each is looked for separately, so their order
    // in the message does not matter.
    std::vector<const char*> mentions;
};

class ScriptValuesTest : public testing_support::EngineTest,
                         public testing::WithParamInterface<BadLineCase> {
protected:
    // The smallest content the cases need: one scene in the build list, holding one object. Marker
    // is written without components, so the call and set cases expect their messages from the type
    // name alone.
    ScriptValuesTest() {
        WriteFile("content/build.json", R"({"scenes": ["Field"]})");
        WriteFile("content/scenes/Field.json", R"({"objects": [{"name": "Marker"}]})");
    }

    // Runs the program headless on the test's content with this script; returns its exit code
    // and fills `err` with what it printed to stderr.
    int RunWithScript(const std::string& script, std::string& err) {
        std::filesystem::path dir = TempDir();
        WriteFile("script.txt", script);
        // std::system gives back only a status, so stderr goes to a file that is read once the
        // program has ended. Preferences go to the test's own folder too, which keeps one run's
        // settings out of another's.
        std::string command =
            std::string(app::build::GameProgram()) + " --headless --frames 3 --content " +
            (dir / "content").string() + " --prefs " + (dir / "prefs.db").string() + " --input " +
            (dir / "script.txt").string() + " >/dev/null 2>" + (dir / "err.txt").string();
        int status = std::system(command.c_str());
        std::ifstream in(dir / "err.txt");
        std::stringstream text;
        text << in.rdbuf();
        err = text.str();
        // The status from std::system is a wait status, not the exit code, and has to be unpacked.
        // Anything but a normal exit becomes -1, which matches neither the 0 nor the 1 the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_P(ScriptValuesTest, StopsTheStartNamingTheLine) {
    std::string err;
    EXPECT_EQ(RunWithScript(std::string("# a comment\n") + GetParam().line + "\n", err), 1);
    EXPECT_THAT(err, HasSubstr("line 2"));
    for (const char* mention : GetParam().mentions)
        EXPECT_THAT(err, HasSubstr(mention));
}

// Neighbouring cases separate different refusals: 1e39 is past the largest float (about 3.4e38)
// and is refused as no number, while 1e30 fits a float and is refused by the 0 to 100 range. The
// name is used as the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptValuesTest,
    testing::Values(
        BadLineCase{"TimeNotANumber", "nan quit", {"\"nan\" is not a time"}},
        BadLineCase{"TimeInfinite", "inf quit", {"\"inf\" is not a time"}},
        BadLineCase{"TimeNegative", "-1 quit", {"\"-1\" is not a time"}},
        BadLineCase{"TimeInHexadecimal", "0x10 quit", {"\"0x10\" is not a time", "decimal"}},
        BadLineCase{"TimePastTheLongestRun", "2e6 quit", {"\"2e6\"", "from 0 to 1000000"}},
        // Bytes that are not UTF-8 are shown replaced, not thrown out of the message.
        BadLineCase{"ValueOfBytesNotText", "0 mouse to 10 2\x8f\x8f", {"\"2\xef\xbf\xbd"}},
        BadLineCase{"ArgumentToACallThatTakesNone",
                    "0 call Marker UIEventsPublisher PublishPlay 3",
                    {"PublishPlay", "takes no argument, got 3"}},
        BadLineCase{"NoArgumentToACallThatTakesOne", "0 call Marker ObjectResetter DelayedReset",
                    {"DelayedReset", "takes one argument (float)"}},
        BadLineCase{"CallOfAMethodTheTypeHasNot", "0 call Marker UIEventsPublisher Fly",
                    {"UIEventsPublisher has no method \"Fly\""}},
        BadLineCase{"SetOfAFieldTheTypeHasNot", "0 set Marker Rigidbody massive 3",
                    {"Rigidbody has no field \"massive\""}},
        BadLineCase{"LoadOfASceneNotInTheBuild", "0 load Nowhere",
                    {"no scene \"Nowhere\" in the build list"}},
        BadLineCase{"TimeScaleText", "0 timescale fast", {"timescale takes a number"}},
        BadLineCase{"TimeScaleNotANumber", "0 timescale nan", {"timescale takes a number"}},
        BadLineCase{"TimeScalePastTheFloats", "0 timescale 1e39", {"timescale takes a number"}},
        BadLineCase{"TimeScaleTooFast", "0 timescale 1e30", {"timescale takes 0 to 100"}},
        BadLineCase{"TimeScaleBackwards", "0 timescale -2", {"timescale takes 0 to 100"}},
        BadLineCase{"ScreenPastTheInts", "0 screen 1e20 600", {"\"1e20\"", "whole number"}},
        BadLineCase{"ScreenFraction", "0 screen 800.5 600", {"\"800.5\"", "whole number"}},
        BadLineCase{"TouchIdPastTheInts", "0 touch down 1e12 5 5", {"\"1e12\"", "whole number"}},
        BadLineCase{"TouchPointPastTheFloats", "0 touch down 1 5 1e39", {"\"1e39\"", "within"}},
        BadLineCase{"TiltPastTheFloats", "0 accel 0 -1e39 0", {"\"-1e39\"", "within"}},
        BadLineCase{"MouseClickWithAPoint", "0 mouse down 5 5", {"mouse down takes a button"}},
        BadLineCase{"MouseToWithoutY", "0 mouse to 5", {"mouse to takes X and Y"}},
        BadLineCase{"MouseFourthButton", "0 mouse up 3", {"mouse buttons are 0, 1 and 2"}},
        BadLineCase{"MouseWheelIsScroll", "0 mouse wheel 1", {"mouse takes move|to|down|up"}}),
    [](const testing::TestParamInfo<BadLineCase>& info) { return info.param.name; });

// Deriving from the parameterised fixture reuses RunWithScript, but these tests are plain TEST_F
// and have no parameter: neither they nor the fixture may call GetParam().
class ScriptRunTest : public ScriptValuesTest {};

// Lines that run but whose value nothing takes: the run goes on, and the log says so.
TEST_F(ScriptRunTest, AnAxisOrButtonNothingReadsIsReported) {
    std::string err;
    EXPECT_EQ(RunWithScript("0 axis Warp 1\n0.01 axis Warp 0\n0 button down Afterburner\n", err), 0);
    EXPECT_THAT(err, HasSubstr("Input script line 1: nothing in the run read the axis \"Warp\""));
    EXPECT_THAT(err, HasSubstr("Input script line 3: nothing in the run read the button "
                               "\"Afterburner\""));
    EXPECT_THAT(err, testing::Not(HasSubstr("line 2")));
}

TEST(ScriptValueTest, AValueNestedTooDeepToWalkReadsAsText) {
    // The brackets balance, so the text is well-formed JSON and only its depth of 100000 can keep
    // it from being read as an array.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    nlohmann::json value = app::ParseScriptValue(deep);
    ASSERT_TRUE(value.is_string());
    // The text must come back whole, all 200000 characters; the shallow array below shows that
    // ordinary nesting is still parsed.
    EXPECT_EQ(value.get<std::string>().size(), deep.size());
    EXPECT_TRUE(app::ParseScriptValue("[[1, 2], [3]]").is_array());
}

}  // namespace
