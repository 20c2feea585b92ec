// Fuzz target: the command line, read without running anything. The input is the arguments,
// one a line. Bad arguments must end in exit code 2 with a message; anything else escaping,
// or a choice the runtime cannot hold (a frame count or time past its bounds), is a finding.

#include "app/CommandLine.h"
#include "app/RunLimits.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"skylark"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        char c = static_cast<char>(data[i]);
        if (c == '\n') {
            words.push_back(word);
            word.clear();
        } else if (c != '\0') {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<const char*> argv;
    for (const auto& w : words)
        argv.push_back(w.c_str());
    argv.push_back(nullptr);

    std::ostringstream out, err;
    app::CommandLineChoice choice =
        app::ParseCommandLine(static_cast<int>(words.size()), argv.data(), out, err);
    if (choice.exitNow) {
        if (*choice.exitNow == 2 && err.str().empty()) std::abort();  // refused in silence
        return 0;
    }
    const app::RuntimeOptions& options = choice.options;
    if (options.frames && (*options.frames < 0 || *options.frames > app::kMostFrames)) std::abort();
    if (options.seconds && !(*options.seconds >= 0 && *options.seconds <= app::kLongestRun))
        std::abort();
    if (!(options.frameSeconds > 0 && options.frameSeconds <= 1)) std::abort();
    return 0;
}
