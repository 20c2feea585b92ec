#pragma once
// The player's four control choices, process-wide. Loaded from the store on first use; every
// write is stored and saved at once, and every write of the tilt choice is announced.

#include "game/core/EventChannel.h"

class ControlsPrefs {
public:
    static constexpr const char* PREF_KEY_ROLL_ENABLED = "FlightControls_RollEnabled";
    static constexpr const char* PREF_KEY_MOUSE_ENABLED = "FlightControls_MouseEnabled";
    static constexpr const char* PREF_KEY_TILT_ENABLED = "FlightControls_TiltEnabled";
    static constexpr const char* PREF_KEY_INVERSE_PITCH = "FlightControls_InversePitch";

    static inline EventChannel<ControlsPrefs> OnTiltEnabledEvent{"ControlsPrefs.OnTiltEnabledEvent"};
    static inline EventChannel<ControlsPrefs> OnTiltDisabledEvent{"ControlsPrefs.OnTiltDisabledEvent"};

    static bool IsRollEnabled();
    static void SetRollEnabled(bool enabled);
    static bool IsMouseEnabled();
    static void SetMouseEnabled(bool enabled);
    static bool IsTiltEnabled();
    // Announces the value on the tilt channels, also when it does not change.
    static void SetTiltEnabled(bool enabled);
    static bool IsInversePitch();
    static void SetInversePitch(bool inverse);

private:
    static void EnsureLoaded();
    static void Write(bool& backing, const char* key, bool value);
};
