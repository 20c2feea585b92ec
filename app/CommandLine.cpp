/*
 * Turns the program's arguments into settings and carries out the run they ask for. Parsing
 * changes nothing beyond the returned choice and the text on the two streams; validators refuse
 * bad values there, and a refusal becomes exit code 2. Running then takes one path: print a
 * listing, play in a window, or step frames without one. Both ways of playing share one Runtime,
 * and what went wrong in it is gathered after the loop, so the exit code covers the start-up, the
 * last save and the log too.
 */
#include "app/CommandLine.h"

#include "app/RunLimits.h"

#include "engine/core/TypeRegistry.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {

namespace {

// A number of seconds from `least` to `most`; "nan" is refused too, which a range alone lets by.
CLI::Validator Seconds(double least, double most) {
    // A CLI11 validator accepts by returning an empty string and refuses by returning the message
    // to show; the validators below follow the same convention.
    return CLI::Validator(
        [least, most](std::string& text) -> std::string {
            double value = 0;
            try {
                // stod stops at the first character it cannot use, so the count it read must match
                // the length: "1.5s" gives 1.5 with 3 of 4 characters used and is refused.
                size_t used = 0;
                value = std::stod(text, &used);
                if (used != text.size()) return "\"" + text + "\" is not a number";
            } catch (const std::exception&) {
                // stod throws both for text that holds no number and for one outside the range of
                // a double; both end in the same message.
                return "\"" + text + "\" is not a number";
            }
            // Written as a negated range because both comparisons are false for NaN, which puts it
            // on the refusing side.
            if (!(value >= least && value <= most))
                return fmt::format("{} is not from {} to {} seconds", text, least, most);
            return "";
        },
        fmt::format("SECONDS in [{} - {}]", least, most));
}

// A whole number from `least` to `most` of `unit` ("frames"); refuses what does not fit.
CLI::Validator WholeNumber(int64_t least, int64_t most, const std::string& unit) {
    return CLI::Validator(
        [least, most, unit](std::string& text) -> std::string {
            int64_t value = 0;
            // from_chars skips no leading space and reports a number too big for 64 bits as an
            // error instead of wrapping it. It also stops early without an error, so `end` is
            // compared as well: "60x" reads as 60 but is refused.
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
                value < least || value > most)
                return fmt::format("{} is not a whole number of {} from {} to {}", text, unit,
                                   least, most);
            return "";
        },
        fmt::format("{} in [{} - {}]", unit, least, most));
}

// A name or a path: anything but nothing.
CLI::Validator NotEmpty(const std::string& what) {
    // Runtime takes an empty path or scene name to mean that the option was not given, so an empty
    // --log would quietly run without a log file. Refusing it here keeps the two cases apart.
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            return text.empty() ? "an empty name is not " + what : "";
        },
        what);
}

// A window side in pixels, a whole number from 1 to `most`.
CLI::Validator Pixels(int most) {
    return CLI::Validator(
        [most](std::string& text) -> std::string {
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
                value > most)
                return fmt::format("{} is not a whole number of pixels from 1 to {}", text, most);
            return "";
        },
        fmt::format("PIXELS in [1 - {}]", most));
}

// Prints from a bare engine that has only its type registry filled, so this listing needs no
// content folder, store or window.
void ListComponents() {
    engine::Engine engine;
    RegisterAllTypes(engine.types());
    for (const engine::TypeInfo* type : engine.types().All()) {
        std::string heading = type->name;
        if (type->base) heading += " : " + type->base->name;
        std::cout << heading << "\n";
        for (const engine::FieldInfo* field : type->AllFields()) {
            std::cout << fmt::format("  field {}: {} = {}{}\n", field->name, field->typeName,
                                     field->defaultValue.dump(),
                                     field->isPrivate ? " (private)" : "");
        }
        for (const engine::MethodInfo* method : type->AllMethods())
            std::cout << fmt::format("  method {}{}\n", method->name,
                                     engine::SignatureName(method->signature));
    }
}

// Lists with the run's own content and store, so a listing never opens the player's store
// while the game plays on it.
int ListScenes(RuntimeOptions options) {
    // `options` is a copy, so switching off the terminal log here does not reach the caller. It
    // has to happen before the Runtime is built, because its constructor opens the logs.
    options.terminalLog = false;
    // The constructor alone reads the content folder. Start is not called, so no scene is loaded;
    // a StartupError thrown here is caught in RunCommandLine.
    Runtime runtime(options);
    const auto& scenes = runtime.engine().scenes().content().scenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        std::cout << i << " " << scenes[i] << "\n";
    return 0;
}

}  // namespace

CommandLineChoice ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err) {
    CLI::App cli{"Skylark, an arcade flight game"};
    CommandLineChoice choice;
    RuntimeOptions& options = choice.options;
    WindowedOptions& windowed = choice.windowed;
    // These two are read into plain locals, because the settings they feed must stay unset when
    // the option is absent. They are copied after parsing, once count() tells whether the option
    // was given.
    int64_t frames = 0;
    double seconds = 0;
    cli.add_flag("--headless", choice.headless,
                 "Run the frame loop on a simulated clock, no window or sound");
    auto* sceneOption =
        cli.add_option("--scene", options.scene, "Scene of the build list to start with")
            ->check(NotEmpty("a scene"));
    // Giving both --scene and --scene-file is a parse error, so Runtime never has to choose
    // between them on a command line that passed.
    cli.add_option("--scene-file", options.sceneFile, "A scene file to start with, from anywhere")
        ->check(NotEmpty("a scene file"))
        ->excludes(sceneOption);
    auto* framesOption = cli.add_option("--frames", frames, "Headless: frames to run")
                             ->check(WholeNumber(0, kMostFrames, "frames"));
    auto* secondsOption =
        cli.add_option("--seconds", seconds, "Seconds to run (headless: simulated real time)")
            ->check(Seconds(0, kLongestRun));
    // The lower bound must stay above zero: a headless run advances by this step, and with steps
    // of zero it would never reach its end time.
    cli.add_option("--dt", options.frameSeconds, "Headless: simulated real seconds per frame")
        ->check(Seconds(kShortestFrame, 1));
    cli.add_option("--input", options.inputFile, "Input script of timed commands")
        ->check(NotEmpty("an input script"));
    cli.add_option("--log", options.logFile, "Log file (frame, game time, real time, level, text)")
        ->check(NotEmpty("a log file"));
    cli.add_option("--prefs", options.prefsFile, "The player's store file")
        ->check(NotEmpty("a store file"));
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers")
        ->check(WholeNumber(0, UINT32_MAX, "seed"));
    cli.add_option("--content", options.contentDir, "Content folder")
        ->check(NotEmpty("a content folder"));
    // The pairs are not checked here. Runtime parses them while it is built, and an error there is
    // a start-up failure with exit code 1, not a bad argument with 2.
    cli.add_option("--platform", options.platform,
                   "Outside-service setting KEY=VALUE (repeatable)");
    cli.add_option("--screenshot", windowed.screenshot,
                   "Write a PNG of the frame at --at seconds, then quit")
        ->check(NotEmpty("a picture file"));
    cli.add_option("--at", windowed.screenshotAt,
                   "Simulated seconds at which --screenshot is taken")
        ->check(Seconds(0, kLongestRun));
    // OpenGL drivers make pictures up to 16384 pixels a side.
    cli.add_option("--width", windowed.width, "Window width")->check(Pixels(16384));
    cli.add_option("--height", windowed.height, "Window height")->check(Pixels(16384));
    cli.add_flag("--fullscreen", windowed.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--effects", windowed.effects,
                   "Image effects: full, light (no bloom), or auto (light on a software renderer); "
                   "the options' choice when not given")
        ->check(CLI::IsMember({"auto", "full", "light"}));
    cli.add_flag("--demo", options.demo, "Fly the demo level");
    cli.add_flag("--skip-intro", options.skipIntro,
                 "Leave out the startup logo: settle the consent and go to the menu at once");
    cli.add_flag("--list-components", choice.listComponents,
                 "Print every component type with its fields and methods");
    cli.add_flag("--list-scenes", choice.listScenes, "Print the build list");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help through the same exception as an error, and exit() returns 0 for
        // it. Its various error codes all become 2. The other fields of `choice` may be half
        // filled at this point.
        choice.exitNow = cli.exit(e, out, err) == 0 ? 0 : 2;
        return choice;
    }
    // Zero is a real request, not a missing one: --frames 0 sets the option, and RunHeadless then
    // stops before its first frame, while without either limit it would run for 30 seconds.
    if (framesOption->count()) options.frames = frames;
    if (secondsOption->count()) windowed.seconds = seconds;
    // The demo flies the level to its end (it stops once the pilot reports), at most this long.
    if (options.demo && !framesOption->count() && !secondsOption->count()) options.seconds = 150;
    // An explicit time also holds for the demo: --demo --seconds 20 stops after 20 seconds at the
    // latest, since the default above applies only when neither limit was given.
    if (secondsOption->count()) options.seconds = seconds;
    options.headless = choice.headless;
    return choice;
}

int RunCommandLine(int argc, char** argv) {
    CommandLineChoice choice = ParseCommandLine(argc, argv, std::cout, std::cerr);
    // Tests whether a code is set, not its value, so the 0 after --help ends the program too.
    if (choice.exitNow) return *choice.exitNow;
    RuntimeOptions& options = choice.options;
    WindowedOptions& windowed = choice.windowed;
    bool headless = choice.headless, listComponents = choice.listComponents,
         listScenes = choice.listScenes;

    try {
        // The listings come before the display check and the main Runtime; when both are asked
        // for, only the components are printed.
        if (listComponents) {
            ListComponents();
            return 0;
        }
        if (listScenes) return ListScenes(options);
        bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ||
                       std::getenv("SDL_VIDEODRIVER");
        // RunHeadless takes no picture, so a run with --screenshot keeps to the window path even
        // when none of these variables is set.
        if (!headless && !display && windowed.screenshot.empty()) {
            std::fprintf(stderr, "skylark: no display to open a window on; running headless.\n");
            headless = true;
            // Both copies of the flag must change, and before the Runtime is built: its
            // constructor picks the silent audio and the headless platform from `options`, while
            // the local one chooses the loop below.
            options.headless = true;
        }
        Runtime runtime(options);
        int exitCode = 0;
        if (!headless) {
            exitCode = RunWindowed(runtime, windowed);
        } else {
            // Start reads the input script and loads the first scene, so it must come before the
            // frames.
            runtime.Start();
            exitCode = runtime.RunHeadless();
        }
        // A failed load out of the startup scene only asks the engine to quit, and RunHeadless
        // returns 0 for that, so the failure has to be turned into an exit code here.
        if (!runtime.startupFailure().empty()) {
            std::fprintf(stderr, "skylark: %s\n", runtime.startupFailure().c_str());
            exitCode = 1;
        }
        // Called here and not left to the destructor, which would drop the returned text. The
        // destructor's own call then finds the session ended and does nothing.
        std::string lost = runtime.EndSession();
        if (!lost.empty()) {
            std::fprintf(stderr, "skylark: %s\n", lost.c_str());
            exitCode = 1;
        }
        // A log that could not be written is a run whose record is missing, not a success.
        if (!runtime.logFailure().empty()) {
            // Checked after EndSession, so that a line logged while the session closes and lost in
            // writing still counts.
            std::fprintf(stderr,
                         "skylark: --log %s: writing failed (%s); the lines after that are lost\n",
                         options.logFile.c_str(), runtime.logFailure().c_str());
            exitCode = 1;
        }
        return exitCode;
    } catch (const StartupError& e) {
        // Reached when building the Runtime or Start throws; the Runtime, if it was complete, has
        // already been destroyed by then.
        std::fprintf(stderr, "skylark: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
