/*
 * Gives each test a game of its own in a temporary folder. The constructor settles the folder and
 * the content, then Restart builds the runtime over them, and the stepping methods advance it
 * through Runtime::Frame. The folder outlives a Restart, so what one run saved in prefs.db is
 * there for the next, until the destructor removes it all.
 */
#include "tests/support/GameTest.h"

#include "engine/core/internal/SceneBuilder.h"

#include <fstream>
#include <unistd.h>

namespace testing_support {

GameTest::GameTest(std::vector<std::string> platform, std::string content) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have '/' in their names, which would split the folder name into nested
    // folders.
    for (char& c : name)
        if (c == '/') c = '_';
    tempDir_ = std::filesystem::temp_directory_path() /
               ("skylark-game-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(tempDir_);
    std::filesystem::create_directories(tempDir_);
    if (content.empty()) {
        WriteFile("content/build.json", R"({"scenes": ["Test"]})");
        WriteFile("content/scenes/Test.json", R"({"objects": []})");
        content = (tempDir_ / "content").string();
    }
    content_ = content;
    Restart(std::move(platform));
}

void GameTest::Restart(std::vector<std::string> platform) {
    // The old runtime must go first: assigning alone would build the new one on prefs.db while the
    // old one still existed.
    runtime.reset();
    app::RuntimeOptions options;
    options.contentDir = content_;
    options.prefsFile = (tempDir_ / "prefs.db").string();
    options.platform = std::move(platform);
    options.terminalLog = false;
    runtime = std::make_unique<app::Runtime>(options);
}

GameTest::~GameTest() {
    // Left to member destruction, the runtime would outlive the folder that holds its store.
    runtime.reset();
    std::filesystem::remove_all(tempDir_);
}

void GameTest::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) runtime->Frame(seconds);
}

void GameTest::StepSeconds(double seconds, double frameSeconds) {
    // Adding 0.5 rounds to the nearest frame: 0.3 / 0.1 comes to just under 3 and would be cut to
    // 2.
    Step(static_cast<int>(seconds / frameSeconds + 0.5), frameSeconds);
}

void GameTest::StepUntilGameTime(double seconds, double frameSeconds) {
    while (engine().clock().time() + 1e-9 < seconds) runtime->Frame(frameSeconds);
}

void GameTest::LoadSceneText(const std::string& json) {
    std::filesystem::path file = WriteFile("scene.json", json);
    engine().scenes().LoadFileNow(file);
}

namespace {
class NoReferences : public engine::ReadContext {
public:
    engine::GameObject* ResolveObject(const engine::Json& reference) override {
        if (!reference.is_null()) throw engine::FieldError("tests set references directly");
        return nullptr;
    }
};
}  // namespace

void GameTest::SetField(engine::Component& component, const std::string& field,
                        const engine::Json& value) {
    const engine::FieldInfo* info = component.type()->FindField(field);
    // A failed ASSERT leaves only this function; the calling test runs on with the field unset.
    ASSERT_NE(info, nullptr) << "no field " << field;
    NoReferences context;
    info->set(component, value, context);
}

engine::Json GameTest::GetField(const engine::Component& component, const std::string& field) {
    return engine::DumpFields(component)[field];
}

std::filesystem::path GameTest::WriteFile(const std::string& relative, const std::string& text) {
    std::filesystem::path path = tempDir_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
    return path;
}

}  // namespace testing_support
