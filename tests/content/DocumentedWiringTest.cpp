// The wiring that docs/interface.md gives a level is the test level's own, which the other flow
// tests fly and press: a level copied from the notes works the same.

#include "app/BuildPaths.h"
#include "engine/core/FieldCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Cuts the JSON examples out of the interface notes and compares them with the objects of the same
// id in the test level's scene file. The fixture reads both files afresh for each test. The first
// block is a single object whose components are compared, and the second is a list of prefab
// instances that must match entirely. No engine is started: everything is compared as parsed JSON.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> JsonBlocks(const std::string& doc) {
    std::vector<std::string> blocks;
    for (size_t at = doc.find("```json\n"); at != std::string::npos;
         at = doc.find("```json\n", at)) {
        // Skips the opening fence, which is 8 characters with its line break. After the block, 3
        // more skip the closing fence, so the next search starts behind it.
        at += 8;
        size_t end = doc.find("```", at);
        blocks.push_back(doc.substr(at, end - at));
        at = end + 3;
    }
    return blocks;
}

class DocumentedWiringTest : public ::testing::Test {
protected:
    DocumentedWiringTest() {
        std::filesystem::path content = app::build::ContentDir();
        // The notes are looked up beside the content folder, in its parent's docs folder.
        blocks = JsonBlocks(ReadText(content.parent_path() / "docs/interface.md"));
        scene = engine::Json::parse(ReadText(content / "scenes/TestLevel.json"));
    }

    // The pointer leads into the fixture's scene and is valid as long as that is unchanged.
    // Objects without an id read as -1, and an unknown id gives nullptr.
    const engine::Json* SceneObject(int id) const {
        for (const engine::Json& object : scene["objects"])
            if (object.value("id", -1) == id) return &object;
        return nullptr;
    }

    std::vector<std::string> blocks;
    engine::Json scene;
};

TEST_F(DocumentedWiringTest, LevelScriptsIsTheTestLevels) {
    ASSERT_EQ(blocks.size(), 2u);
    engine::Json documented = engine::Json::parse(blocks[0]);
    const engine::Json* level = SceneObject(documented["id"]);
    ASSERT_NE(level, nullptr);
    // A copy, so erasing from it leaves the loaded scene as it was. The comparison below also
    // covers the components' order.
    engine::Json components = (*level)["components"];
    // The test level adds only its switched-on-at-take-off pickup.
    components.erase(
        std::remove_if(components.begin(), components.end(),
                       [](const engine::Json& c) { return c["type"] == "ActivateOnTakeOff"; }),
        components.end());
    EXPECT_EQ(documented["components"], components);
    EXPECT_EQ(documented["name"], (*level)["name"]);
}

TEST_F(DocumentedWiringTest, TheButtonBindingsAreTheTestLevels) {
    ASSERT_EQ(blocks.size(), 2u);
    // The block holds objects separated by commas without enclosing brackets, which is not a JSON
    // document until they are added.
    engine::Json documented = engine::Json::parse("[" + blocks[1] + "]");
    // An empty list would skip the loop and pass without comparing anything.
    ASSERT_FALSE(documented.empty());
    for (const engine::Json& instance : documented) {
        const engine::Json* level = SceneObject(instance["id"]);
        ASSERT_NE(level, nullptr) << instance["id"];
        EXPECT_EQ(instance, *level) << instance["prefab"];
    }
}

}  // namespace
