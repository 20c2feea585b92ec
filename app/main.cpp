// skylark: the game. In a window by default; --headless runs the same frame loop on a simulated
// clock with no window or sound device.

#include "app/CommandLine.h"

int main(int argc, char** argv) { return app::RunCommandLine(argc, argv); }
