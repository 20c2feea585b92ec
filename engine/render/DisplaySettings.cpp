/*
 * Holds the one process-wide set of display settings, which Current() hands out by reference, so a
 * change reaches whoever reads it next.
 */
#include "engine/render/DisplaySettings.h"

#include "engine/core/ProcessState.h"

namespace engine {

namespace {

class HeldDisplaySettings : public ProcessState {
public:
    DisplaySettings settings;

    // Assigned in place, so references from Current() stay valid and see the defaults.
    void Reset() override { settings = {}; }
    // The player's choice, not something left behind.
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "display settings"; }
};
HeldDisplaySettings held;

}  // namespace

DisplaySettings& DisplaySettings::Current() {
    return held.settings;
}

}  // namespace engine
