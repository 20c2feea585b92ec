#include "app/Runtime.h"

#include "app/BuildPaths.h"
#include "engine/core/Content.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/render/BlobShadow.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreError.h"
#include "engine/store/StorePaths.h"

#include <fmt/format.h>

namespace app {

Runtime::Runtime(const RuntimeOptions& options) : options_(options) {
    OpenLog();
    try {
        Assemble();
    } catch (...) {
        // The destructor does not run for a constructor that throws. Without this call the log
        // would keep pointers to sinks that are freed with the members.
        CloseLog();
        throw;
    }
}

void Runtime::Assemble() {
    engine_ = std::make_unique<engine::Engine>();
    engine_->random().Seed(options_.seed);
    RegisterAllTypes(engine_->types());
    OpenStore();
    OpenPlatform();
    Skylark::LoadOptions(*engine_);
    input_ = std::make_unique<engine::InputSystem>();
    engine_->AddModule(*input_);
    // Pointer routing reads the input of the frame, so it comes after the input module.
    events_ = std::make_unique<engine::EventSystem>();
    engine_->AddModule(*events_);
    physics_ = std::make_unique<engine::PhysicsWorld>();
    engine_->AddModule(*physics_);
    // Blob shadows find the ground below them through the physics world.
    engine::BlobShadow::SetGroundProbe(
        [](const engine::Vector3& origin, float maxDistance, int layerMask, engine::GroundHit& hit) {
            engine::RaycastHit ray;
            if (!engine::Physics::Raycast(origin, {0, -1, 0}, ray, maxDistance, layerMask)) return false;
            hit = {ray.point, ray.normal};
            return true;
        });
    // They look again only when what stays put changed, or a body comes near their ray.
    engine::BlobShadow::SetGroundWatch({engine::Physics::staticRevision, engine::Physics::AnyBodyWithin});
    // Headless runs are silent but keep every source's state on the simulated clock.
    audio_ = options_.headless ? engine::AudioSystem::MakeNull() : engine::AudioSystem::MakeOpenAl();
    engine_->AddModule(*audio_);
    std::string content = options_.contentDir.empty() ? build::ContentDir() : options_.contentDir;
    try {
        engine_->scenes().SetContent(content);
    } catch (const engine::ContentError& e) {
        throw StartupError(std::string("Content folder \"") + content + "\": " + e.what());
    }
    DefineScriptCommands();
    // The startup scene only leads on to the menu: when that load fails, the game can go no
    // further, so the run ends with the error as a start-up failure instead of showing the
    // startup scene for ever.
    engine_->scenes().AddFailedLoadListener([this](const std::string& error) {
        if (engine_->world().activeScene().buildIndex() != 0 || !startupFailure_.empty()) return;
        startupFailure_ = "The game cannot go on from its startup scene: " + error;
        engine_->RequestQuit();
    });
    engine_->AddFrameStartListener([this] {
        double now = engine_->clock().realtimeSinceStartup();
        platform_->Pump(now);
        // A save that met a store held by another program is tried again, never waited for.
        prefs_->RetrySave(now);
        script_.RunDue(now);
    });
}

std::string Runtime::EndSession() {
    if (sessionEnded_) return {};
    sessionEnded_ = true;
    ReportInputsNobodyRead();
    // A clean quit keeps everything the player did; the scene's last hooks still see the store.
    engine_->world().UnloadObjectsOf(engine_->world().activeScene());
    engine_->world().UnloadObjectsOf(engine_->world().persistentScene());
    engine::Prefs::Uninstall();
    if (prefs_->Close()) return {};
    return "The progress of this session could not be saved to " + prefs_->path().string() +
           " (" + prefs_->saveError() + "). Lost: " + prefs_->DescribeUnsaved() + ".";
}

std::string Runtime::logFailure() const {
    return fileLog_ ? fileLog_->failure() : std::string();
}

Runtime::~Runtime() {
    EndSession();
    prefs_.reset();
    engine::Platform::Uninstall();
    engine_->RemoveModule(*audio_);
    engine_->RemoveModule(*physics_);
    engine_->RemoveModule(*input_);
    engine_->RemoveModule(*events_);
    engine_.reset();
    physics_.reset();
    audio_.reset();
    input_.reset();
    events_.reset();
    platform_.reset();
    engine::Application::SetMobilePlatform(false);
    CloseLog();
}

// The log holds plain pointers while the members own the sinks. Either sink may be absent,
// depending on the options.
void Runtime::CloseLog() {
    if (fileLog_) engine::Log::RemoveSink(fileLog_.get());
    if (terminalLog_) engine::Log::RemoveSink(terminalLog_.get());
}

void Runtime::OpenLog() {
    if (options_.terminalLog) {
        terminalLog_ = std::make_unique<engine::TerminalLogSink>();
        engine::Log::AddSink(terminalLog_.get());
    }
    if (!options_.logFile.empty()) {
        fileLog_ = std::make_unique<engine::FileLogSink>(options_.logFile);
        // Tested before AddSink, so a file that did not open is not registered.
        if (!fileLog_->IsOpen()) throw StartupError("Cannot write the log file \"" + options_.logFile + "\".");
        engine::Log::AddSink(fileLog_.get());
    }
}

void Runtime::OpenStore() {
    try {
        std::filesystem::path path =
            options_.prefsFile.empty() ? engine::DefaultPrefsPath() : std::filesystem::path(options_.prefsFile);
        prefs_ = std::make_unique<engine::PrefsStore>(path);
    } catch (const engine::StoreError& e) {
        throw StartupError(std::string("The player's store cannot be opened: ") + e.what());
    }
    engine::Prefs::Install(prefs_.get());
}

// A setting no service of this run reads (a misspelt key, or one of the other mode's services)
// changes nothing: say so rather than pass over it.
void Runtime::WarnAboutUnreadSettings(const engine::PlatformSettings& settings) {
    std::string read;
    for (const std::string& key : settings.Asked())
        read += (read.empty() ? "" : ", ") + key;
    for (const std::string& key : settings.Unread())
        engine::Log::Error("--platform " + key + "=" + settings.GetString(key) +
                           ": no service of this run reads \"" + key +
                           "\"; it is ignored (the settings read are " + read + ")");
}

void Runtime::OpenPlatform() {
    try {
        engine::PlatformSettings settings = engine::PlatformSettings::Parse(options_.platform);
        platform_ = engine::Platform::Make(
            options_.headless ? engine::PlatformMode::Headless : engine::PlatformMode::Desktop, settings);
        WarnAboutUnreadSettings(settings);
    } catch (const std::exception& e) {
        throw StartupError(std::string("--platform: ") + e.what());
    }
    engine::Platform::Install(platform_.get());
    engine::Application::SetMobilePlatform(platform_->device().isMobilePlatform());
}

void Runtime::Start() {
    if (!options_.inputFile.empty()) {
        try {
            script_.ParseFile(options_.inputFile);
        } catch (const ScriptError& e) {
            throw StartupError(std::string("Input script: ") + e.what());
        }
    }
    engine::SceneManager& scenes = engine_->scenes();
    try {
        if (!options_.sceneFile.empty()) {
            scenes.LoadFileNow(options_.sceneFile);
        } else if (!options_.scene.empty()) {
            scenes.LoadNow(options_.scene);
        } else if (options_.demo && !scenes.content().demoScene().empty()) {
            scenes.LoadNow(scenes.content().demoScene());
        } else if (!scenes.content().scenes().empty()) {
            scenes.LoadNow(scenes.content().scenes().front());
        }
    } catch (const engine::ContentError& e) {
        throw StartupError(e.what());
    }
    if (options_.skipIntro) Skylark::SkipIntro();
    // The demo pilot sits in every level, switched off until the demo asks for it.
    if (options_.demo) {
        demo_.SwitchOnPilots();
    }
}

bool Runtime::DemoFinished() const {
    return demo_.Finished();
}

void Runtime::Frame(double realSeconds) { engine_->Frame(realSeconds); }

int Runtime::RunHeadless() {
    double seconds = options_.seconds.value_or(0);
    int64_t frames = options_.frames.value_or(0);
    // Without a limit of either kind the run lasts 30 simulated seconds.
    if (!options_.frames && !options_.seconds) seconds = 30;
    engine::Clock& clock = engine_->clock();
    // A demo ends a little after its pilot has reported, so the end popup is seen in the log.
    double demoEndsAt = -1;
    while (!engine_->quitRequested()) {
        // The value -1 means no report yet, so the end is set once: a report at 40 s ends the run
        // at 42 s.
        if (options_.demo && demoEndsAt < 0 && DemoFinished()) demoEndsAt = clock.realtimeSinceStartup() + 2;
        if (demoEndsAt >= 0 && clock.realtimeSinceStartup() >= demoEndsAt) break;
        // A frame limit takes precedence: when it is set, the seconds test below is skipped. Both
        // limits are tested ahead of the frame, so a limit of 0 runs none.
        if (options_.frames && clock.frameCount() >= frames) break;
        // Sixty steps of 1/60 can sum to just under 1; without the tolerance a one-second run
        // could take a 61st frame.
        if (!options_.frames && clock.realtimeSinceStartup() + 1e-9 >= seconds) break;
        Frame(options_.frameSeconds);
    }
    return 0;
}

}  // namespace app
