#pragma once
// The game's own content, played through the real runtime as a player would: scenes from the
// content folder, input scripts from content/scripts, and presses on the interface at the
// screen positions where it is drawn.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class FlowFixture : public GameTest {
protected:
    explicit FlowFixture(std::vector<std::string> platform = {})
        : GameTest(std::move(platform), app::build::ContentDir()) {}

    static std::filesystem::path ScriptPath(const std::string& name) {
        return std::filesystem::path(app::build::ContentDir()) / "scripts" / name;
    }

    void LoadLevel(const std::string& scene = "TestLevel") { engine().scenes().LoadNow(scene); }
    void RunScript(const std::string& name) {
        runtime->script().ParseFile(ScriptPath(name).string());
    }

    // An object by a path of names from a root object ("PausePanel/Panel/Card/Resume").
    static engine::GameObject* At(const std::string& path) {
        size_t slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* found = root->transform().Find(path.substr(slash + 1));
        return found ? &found->gameObject() : nullptr;
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* object = At(path);
        return object && object->activeInHierarchy();
    }

    // A finger tap in the middle of the element, routed like any other touch.
    void Tap(const std::string& path) {
        engine::GameObject* object = At(path);
        ASSERT_NE(object, nullptr) << path;
        engine::Vector2 centre = engine::RectTransform::ScreenRectOf(*object).center();
        runtime->input().TouchDown(0, centre.x, centre.y);
        Step();
        runtime->input().TouchUp(0, centre.x, centre.y);
        Step();
    }

    // A key (or a controller button) pressed and let go, a frame each.
    void PressKey(const char* key) {
        runtime->input().KeyDown(key);
        Step();
        runtime->input().KeyUp(key);
        Step();
    }

    // Log lines, in order, each found after the one before.
    ::testing::AssertionResult LoggedInOrder(const std::vector<std::string>& expected) const {
        std::vector<std::string> lines = log.Lines();
        size_t at = 0;
        for (const std::string& line : expected) {
            while (at < lines.size() && lines[at].find(line) == std::string::npos)
                ++at;
            if (at == lines.size())
                return ::testing::AssertionFailure() << "no \"" << line << "\" in order";
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace testing_support
