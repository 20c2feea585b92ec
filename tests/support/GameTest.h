#pragma once
// The whole game, headless, for one test: the engine with every type registered, the input,
// physics and platform modules, a store in the test's folder, and the log captured.

#include "app/BuildPaths.h"
#include "app/Runtime.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The names tests used for these paths before app/BuildPaths.h; new tests call app::build.
#define SKYLARK_CONTENT_DIR app::build::ContentDir()
#define SKYLARK_SOURCE_DIR app::build::SourceDir()

namespace testing_support {

class GameTest : public ::testing::Test {
protected:
    // Platform settings (KEY=VALUE) for the test; call before anything else runs.
    explicit GameTest(std::vector<std::string> platform = {}, std::string content = {});
    ~GameTest() override;

    // A fresh program with other platform settings, as a new run of the game would be.
    void Restart(std::vector<std::string> platform);

    void Step(int frames = 1, double seconds = 1.0 / 60.0);
    void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
    // Frames until the game time has reached `seconds`.
    void StepUntilGameTime(double seconds, double frameSeconds = 1.0 / 60.0);

    engine::Engine& engine() { return runtime->engine(); }
    engine::GameObject* Create(const std::string& name = "GameObject") {
        return engine().world().CreateObject(name);
    }
    // Builds objects from a scene file's text in the test's folder and loads it.
    void LoadSceneText(const std::string& json);

    // Sets a registered field, private ones included, from JSON.
    static void SetField(engine::Component& component, const std::string& field,
                         const engine::Json& value);
    static engine::Json GetField(const engine::Component& component, const std::string& field);

    std::filesystem::path TempDir() const { return tempDir_; }
    std::filesystem::path WriteFile(const std::string& relative, const std::string& text);

    engine::CaptureLogSink log;
    std::unique_ptr<app::Runtime> runtime;

private:
    std::filesystem::path tempDir_;
    std::string content_;
};

}  // namespace testing_support
