/*
 * Drives one engine per test in fixed-size frames and keeps a scratch folder that is created on
 * first use and deleted with the fixture.
 */
#include "tests/support/EngineTest.h"

#include <fstream>
#include <unistd.h>

namespace testing_support {

EngineTest::EngineTest() : engine(std::make_unique<engine::Engine>()) {}

EngineTest::~EngineTest() {
    // The engine goes first, so the folder still exists while it shuts down.
    engine.reset();
    if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
}

void EngineTest::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) engine->Frame(seconds);
}

void EngineTest::StepSeconds(double seconds, double frameSeconds) {
    // Rounds to the nearest frame: 0.05 s at 1/60 s gives 3.5, cut to 3; a zero span runs none.
    int frames = static_cast<int>(seconds / frameSeconds + 0.5);
    Step(frames, frameSeconds);
}

std::filesystem::path EngineTest::TempDir() {
    if (tempDir_.empty()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized test names contain slashes, which would otherwise nest directories.
        for (char& c : name)
            if (c == '/') c = '_';
        tempDir_ = std::filesystem::temp_directory_path() /
                   ("skylark-test-" + std::to_string(::getpid()) + "-" + name);
        // Clears leftovers from an earlier process that had the same id.
        std::filesystem::remove_all(tempDir_);
        std::filesystem::create_directories(tempDir_);
    }
    return tempDir_;
}

std::filesystem::path EngineTest::WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::path path = TempDir() / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes here, so the text is written out before the path is returned.
    std::ofstream(path) << text;
    return path;
}

}  // namespace testing_support
