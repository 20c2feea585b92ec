#pragma once
// Puts the program together: the engine with every component type registered, the log sinks,
// the player's store, the platform services, the content and the first scene, and runs the
// frame loop headless (simulated clock) or in a window.

#include "app/InputScript.h"

#include "game/Game.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/store/PrefsStore.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class PlatformSettings;
}

namespace app {

struct RuntimeOptions {
    bool headless = true;
    std::string contentDir;  // empty: the content folder the program was built with
    std::string scene;       // a scene of the build list; empty: build index 0
    std::string sceneFile;   // a scene file anywhere (tests, modding)
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double frameSeconds = 1.0 / 60.0;
    std::string inputFile;
    std::string logFile;
    std::string prefsFile;  // empty: the default store location
    uint32_t seed = 1;
    std::vector<std::string> platform;  // KEY=VALUE settings of the outside services
    bool terminalLog = true;
    // Fly the demo scene of the build list (unless a scene is given).
    bool demo = false;
    // The startup scene leaves its logo out and goes straight to the consent and the menu.
    bool skipIntro = false;
};

// A start-up failure: bad content, an unusable store, a bad script. The program prints the
// message and exits non-zero.
struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    engine::Engine& engine() { return *engine_; }
    InputScript& script() { return script_; }
    engine::InputSystem& input() { return *input_; }
    engine::Platform& platform() { return *platform_; }

    // Loads the first scene (and reads the input script). Throws StartupError.
    void Start();
    // One frame of `realSeconds`, with the script's commands due at its start.
    void Frame(double realSeconds);
    // Runs the headless loop to its end (frames, seconds or a quit). Returns the exit code.
    int RunHeadless();
    // Ends the session: the scenes' last hooks run, then the store saves a last time and lets
    // go of its file. Returns what to tell the player when that save failed (what is lost and
    // why), empty when everything is kept. Later calls, and the destructor, do nothing more.
    std::string EndSession();
    // Set when the startup scene's next scene failed to load (the run then ends at once).
    const std::string& startupFailure() const { return startupFailure_; }
    // Why the log file stopped taking lines (a full disk); empty when every line reached it.
    std::string logFailure() const;

private:
    void Assemble();
    void OpenLog();
    void CloseLog();
    void OpenStore();
    void OpenPlatform();
    void WarnAboutUnreadSettings(const engine::PlatformSettings& settings);
    bool DemoFinished() const;
    void DefineScriptCommands();
    void DefineDeviceCommands();
    // Axes and buttons the script gave values to that nothing read by the end: a name no
    // component has (an error line for each).
    void ReportInputsNobodyRead();

    RuntimeOptions options_;
    std::unique_ptr<engine::TerminalLogSink> terminalLog_;
    std::unique_ptr<engine::FileLogSink> fileLog_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    bool sessionEnded_ = false;
    std::string startupFailure_;
    // ("axis" or "button", name) -> the first script line that gave it a value.
    std::map<std::pair<std::string, std::string>, int> inputsGiven_;
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::EventSystem> events_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::AudioSystem> audio_;
    InputScript script_;
    Skylark::Demo demo_;  // its pilots switched on for --demo
};

// Registers every component type of the engine and the game.
void RegisterAllTypes(engine::TypeRegistry& types);

}  // namespace app
