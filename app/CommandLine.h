#pragma once

#include "app/Runtime.h"
#include "app/WindowedRun.h"

#include <iosfwd>
#include <optional>

namespace app {

// What the command line asks for.
struct CommandLineChoice {
    RuntimeOptions options;
    WindowedOptions windowed;
    bool headless = false;
    bool listComponents = false;
    bool listScenes = false;
    // Set when the program ends at once: 0 after --help, 2 after a bad argument (the message
    // is written on `err`).
    std::optional<int> exitNow;
};

// Reads the arguments without running anything; help goes to `out`, errors to `err`.
CommandLineChoice ParseCommandLine(int argc, const char* const* argv, std::ostream& out,
                                   std::ostream& err);

// Parses the command line and runs the program; returns the process exit code:
// 0 on success, 1 on a start-up failure (bad content, store, script) or a last save that
// could not be written, 2 on bad arguments.
int RunCommandLine(int argc, char** argv);

}  // namespace app
