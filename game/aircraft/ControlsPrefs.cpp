#include "game/aircraft/ControlsPrefs.h"

#include "engine/core/ProcessState.h"
#include "engine/store/Prefs.h"

namespace {

struct Values {
    bool loaded = false;
    bool loading = false;
    bool roll = false, mouse = false, tilt = false, inversePitch = false;
};

// Every engine reads the store afresh.
struct Flags final : engine::ProcessState {
    Values values;
    void Reset() override { values = Values{}; }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "ControlsPrefs"; }
};

Flags state;
Values& flags = state.values;

// Only a stored 1 counts as true.
bool Stored(const char* key) { return engine::Prefs::GetInt(key, 0) == 1; }

}  // namespace

void ControlsPrefs::EnsureLoaded() {
    if (flags.loaded) return;
    flags.loaded = true;
    // Loading happens before any use, a subscription included, so it announces nothing even
    // to a handler that subscribed before the first read.
    flags.loading = true;
    // Both branches write all four keys back through the setters; the roll key alone says
    // whether anything was stored.
    if (engine::Prefs::HasKey(PREF_KEY_ROLL_ENABLED)) {
        bool roll = Stored(PREF_KEY_ROLL_ENABLED), mouse = Stored(PREF_KEY_MOUSE_ENABLED);
        bool tilt = Stored(PREF_KEY_TILT_ENABLED), inverse = Stored(PREF_KEY_INVERSE_PITCH);
        SetRollEnabled(roll);
        SetMouseEnabled(mouse);
        SetTiltEnabled(tilt);
        SetInversePitch(inverse);
    } else {
        SetRollEnabled(true);
        SetMouseEnabled(false);
        SetTiltEnabled(false);
        SetInversePitch(false);
    }
    flags.loading = false;
}

void ControlsPrefs::Write(bool& backing, const char* key, bool value) {
    backing = value;
    engine::Prefs::SetInt(key, value ? 1 : 0);
    engine::Prefs::Save();
}

bool ControlsPrefs::IsRollEnabled() {
    EnsureLoaded();
    return flags.roll;
}
void ControlsPrefs::SetRollEnabled(bool enabled) {
    EnsureLoaded();
    Write(flags.roll, PREF_KEY_ROLL_ENABLED, enabled);
}
bool ControlsPrefs::IsMouseEnabled() {
    EnsureLoaded();
    return flags.mouse;
}
void ControlsPrefs::SetMouseEnabled(bool enabled) {
    EnsureLoaded();
    Write(flags.mouse, PREF_KEY_MOUSE_ENABLED, enabled);
}
bool ControlsPrefs::IsTiltEnabled() {
    EnsureLoaded();
    return flags.tilt;
}
void ControlsPrefs::SetTiltEnabled(bool enabled) {
    EnsureLoaded();
    Write(flags.tilt, PREF_KEY_TILT_ENABLED, enabled);
    if (flags.loading) return;
    if (enabled)
        OnTiltEnabledEvent.Raise();
    else
        OnTiltDisabledEvent.Raise();
}
bool ControlsPrefs::IsInversePitch() {
    EnsureLoaded();
    return flags.inversePitch;
}
void ControlsPrefs::SetInversePitch(bool inverse) {
    EnsureLoaded();
    Write(flags.inversePitch, PREF_KEY_INVERSE_PITCH, inverse);
}
