// Fuzz target: a scene file, and a prefab it may use, loaded by the game and played for a few
// frames. The input is the scene's text; after a form feed (\f), the rest is the text of
// "prefabs/fuzz.json" in the content folder. Bad content must come back as a ContentError;
// anything else escaping, a sanitizer report or a hang is a finding.

#include "tests/fuzz/FuzzGame.h"

#include "engine/core/Content.h"
#include "engine/core/SceneManager.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* end = data + size;
    const uint8_t* split = std::find(data, end, static_cast<uint8_t>('\f'));
    std::filesystem::path scene =
        fuzzing::WriteWorkFile("fuzz-scene.json", data, static_cast<size_t>(split - data));
    if (split != end)
        fuzzing::WriteWorkFile("content/prefabs/fuzz.json", split + 1,
                               static_cast<size_t>(end - split - 1));
    else
        std::filesystem::remove(fuzzing::WorkFolder() / "content/prefabs/fuzz.json");

    auto game = fuzzing::MakeGame();
    try {
        game->engine().scenes().LoadFileNow(scene);
    } catch (const engine::ContentError&) {
        return 0;
    }
    for (int frame = 0; frame < 3; ++frame)
        game->Frame(1.0 / 60.0);
    game->EndSession();
    return 0;
}
