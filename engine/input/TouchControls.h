#pragma once
// The touch-controls layer: on-screen sticks and buttons (engine/ui TouchStick, TouchButton)
// publish named axes and buttons here while they are enabled, and game code reads them by name.
// Unlike the virtual-input layer, a name no control publishes is a configuration mistake: it
// reads 0 (not held) and is reported once. On the desktop the engine axis or button of the same
// name (keys, controller) is read too, the larger deflection winning.
//
// Process-wide; starts empty with every engine.

#include <string>
#include <string_view>

namespace engine {

class TouchControls {
  public:
    // --- Written by the on-screen controls ---
    static void SetAxis(const std::string& name, float value);
    static void RemoveAxis(std::string_view name);
    static void SetButton(const std::string& name, bool held);
    static void RemoveButton(std::string_view name);

    // --- Read by the game ---
    // -1..1.
    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool HasAxis(std::string_view name);
    static bool HasButton(std::string_view name);
};

}  // namespace engine
