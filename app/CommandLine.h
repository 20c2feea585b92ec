#pragma once

namespace app {

// Parses the command line and runs the program; returns the process exit code:
// 0 on success, 1 on a start-up failure (bad content, store, script), 2 on bad arguments.
int RunCommandLine(int argc, char** argv);

}  // namespace app
