// Fuzz target: an input script read by the game, with every command the program defines and
// their checks (against the shipped content's build list and component types). A bad script
// must come back as a ScriptError naming the line; anything else is a finding.

#include "tests/fuzz/FuzzGame.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One game for every input: reading a script changes nothing of it.
    static std::unique_ptr<app::Runtime> game = fuzzing::MakeGame();
    app::InputScript script = game->script();
    try {
        script.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const app::ScriptError&) {
    }
    return 0;
}
