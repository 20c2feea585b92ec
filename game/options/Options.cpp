/*
 * Holds the options in memory, mirrors them to the store and pushes them into the engine. The
 * table kSpecs gives each option its key, default and range, and IsValid guards both ways in:
 * Load, which replaces a bad stored value, and Set, which refuses a bad new one. Both write the
 * held value first and then call Apply, which reads it back through Get. Code that asks for an
 * option gets the held value, not the store's.
 */
#include "game/options/Options.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Platform.h"
#include "engine/render/DisplaySettings.h"
#include "engine/store/Prefs.h"

#include <string>

namespace Skylark {

namespace {

struct OptionEntry {
    const char* key;
    int32_t defaultValue;
    int32_t low, high;  // the range; FrameCap takes only its three values
};

// clang-format off
constexpr std::array<OptionEntry, kOptionCount> kSpecs{{
    {"Options_Effects",          0,  0,   2},
    {"Options_RenderScale",      100, 50, 100},
    {"Options_FrameCap",         60, 0,   60},
    {"Options_Vsync",            1,  0,   1},
    {"Options_Fullscreen",       0,  0,   1},
    {"Options_FrameRateCounter", 0,  0,   1},
    {"Options_MusicVolume",      100, 0,  100},
    {"Options_EffectsVolume",    100, 0,  100},
    {"Options_Language",         0,  0,   3},
}};
// clang-format on

const OptionEntry& EntryOf(Option option) {
    // The option's number is the index, so the rows of kSpecs must stay in the order of the Option
    // enum: FrameCap is 2 and finds the third row.
    return kSpecs[static_cast<size_t>(option)];
}

// The values in force, back to the defaults with every engine (Load reads the store's).
class HeldOptions : public engine::ProcessState {
public:
    // kSpecs is a compile-time constant, so it is ready when this runs during static
    // initialization.
    std::array<int32_t, kOptionCount> values = Defaults();

    static std::array<int32_t, kOptionCount> Defaults() {
        std::array<int32_t, kOptionCount> defaults{};
        for (size_t i = 0; i < defaults.size(); ++i)
            defaults[i] = kSpecs[i].defaultValue;
        return defaults;
    }
    void Reset() override { values = Defaults(); }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "options"; }
};
HeldOptions held;

// Automatic gives no language, which is how Apply hands the choice back to the platform. Numbers
// outside the enum end the same way.
std::optional<engine::SystemLanguage> LanguageOf(int32_t choice) {
    switch (static_cast<LanguageChoice>(choice)) {
        case LanguageChoice::English:
            return engine::SystemLanguage::English;
        case LanguageChoice::Japanese:
            return engine::SystemLanguage::Japanese;
        case LanguageChoice::Turkish:
            return engine::SystemLanguage::Turkish;
        case LanguageChoice::Automatic:
            break;
    }
    return std::nullopt;
}

engine::EffectsChoice EffectsOf(int32_t value) {
    if (value == 1) return engine::EffectsChoice::Full;
    if (value == 2) return engine::EffectsChoice::Light;
    return engine::EffectsChoice::Auto;
}

}  // namespace

const char* Options::Key(Option option) {
    return EntryOf(option).key;
}

int32_t Options::DefaultValue(Option option) {
    return EntryOf(option).defaultValue;
}

bool Options::IsValid(Option option, int32_t value) {
    // The range alone would let 45 through, since it lies between 0 and 60.
    if (option == Option::FrameCap) return value == 0 || value == 30 || value == 60;
    return value >= EntryOf(option).low && value <= EntryOf(option).high;
}

void Options::Load() {
    bool repaired = false;
    for (int i = 0; i < kOptionCount; ++i) {
        auto option = static_cast<Option>(i);
        const OptionEntry& entry = EntryOf(option);
        int32_t value = engine::Prefs::GetInt(entry.key, entry.defaultValue);
        // A stored frame cap of 45, for example, fails here, and 60 is held, applied and written
        // in its place.
        if (!IsValid(option, value)) {
            engine::Log::Info(std::string("Options: \"") + entry.key + "\" holds " +
                              std::to_string(value) + ", which is not one of its values; " +
                              std::to_string(entry.defaultValue) + " is used");
            value = entry.defaultValue;
            engine::Prefs::SetInt(entry.key, value);
            repaired = true;
        }
        // Must come before Apply, which takes its value from here and not from a parameter.
        held.values[static_cast<size_t>(i)] = value;
        Apply(option);
    }
    // One save after the loop covers all repairs, and a store that needed none is not written.
    if (repaired) engine::Prefs::Save();
}

int32_t Options::Get(Option option) {
    return held.values[static_cast<size_t>(option)];
}

bool Options::Set(Option option, int32_t value) {
    if (!IsValid(option, value)) {
        engine::Log::Info(std::string("Options: ") + std::to_string(value) +
                          " is not a value of \"" + Key(option) + "\"");
        return false;
    }
    // An unchanged value is not filtered out: setting it again stores, saves and applies it again,
    // and for the language raises the event again.
    held.values[static_cast<size_t>(option)] = value;
    engine::Prefs::SetInt(Key(option), value);
    engine::Prefs::Save();
    Apply(option);
    return true;
}

void Options::RestoreDefaults() {
    // Goes through Set, so each option is saved and applied on its own, and the language event is
    // raised even if the language was already automatic.
    for (int i = 0; i < kOptionCount; ++i)
        Set(static_cast<Option>(i), EntryOf(static_cast<Option>(i)).defaultValue);
}

int Options::TargetFrameRate() {
    int32_t cap = Get(Option::FrameCap);
    // The store keeps 0 for no cap, while the engine is given -1: 30 stays 30 and 0 becomes -1.
    return cap > 0 ? cap : -1;
}

void Options::Apply(Option option) {
    engine::DisplaySettings& display = engine::DisplaySettings::Current();
    int32_t value = Get(option);
    switch (option) {
        case Option::Effects:
            display.effects = EffectsOf(value);
            break;
        case Option::RenderScale:
            display.renderScalePercent = value;
            break;
        case Option::FrameCap:
            engine::Application::SetTargetFrameRate(TargetFrameRate());
            break;
        case Option::Vsync:
            display.vsync = value == 1;
            break;
        case Option::Fullscreen:
            display.fullscreen = value == 1;
            break;
        case Option::FrameRateCounter:
            display.frameRateCounter = value == 1;
            break;
        case Option::MusicVolume:
            // The option is a percentage and the group volume a factor, so 75 becomes 0.75.
            engine::AudioListener::SetGroupVolume(engine::AudioGroup::Music, value / 100.0f);
            break;
        case Option::EffectsVolume:
            engine::AudioListener::SetGroupVolume(engine::AudioGroup::Effects, value / 100.0f);
            break;
        case Option::Language:
            // The platform is told before the event is raised, so a listener that asks for the
            // language or translates a text gets the new one. Without a platform the event is
            // still raised.
            if (engine::Platform::IsInstalled())
                engine::Platform::Current().device().ChooseLanguage(LanguageOf(value));
            OnLanguageChangedEvent.Raise();
            break;
    }
}

}  // namespace Skylark
