#pragma once
// A fresh engine per test, with the log captured, stepped through the real frame loop.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    // Runs frames of `seconds` simulated real time each (1/60 s unless told).
    void Step(int frames = 1, double seconds = 1.0 / 60.0);
    // Runs whole frames until `seconds` of simulated real time have passed.
    void StepSeconds(double seconds, double frameSeconds = 1.0 / 60.0);

    engine::World& world() { return engine->world(); }
    engine::GameObject* Create(const std::string& name = "GameObject") {
        return world().CreateObject(name);
    }

    // A folder of its own for this test's files, removed afterwards.
    std::filesystem::path TempDir();
    std::filesystem::path WriteFile(const std::string& relative, const std::string& text);

    engine::CaptureLogSink log;
    std::unique_ptr<engine::Engine> engine;

private:
    std::filesystem::path tempDir_;
};

}  // namespace testing_support
