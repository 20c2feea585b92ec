#pragma once
// Keeps a level's aircraft on their platform until the player presses Play (or the level plays
// on start): their flight controls stay off, so the engine idles, the aircraft does not roll and
// nothing the player presses moves it. Everything else of the level runs as usual, the take-off
// announcement and the fuel included.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace Skylark {

class AirplaneUserControl;

class HoldUntilPlay : public engine::Behaviour {
public:
    // The flight controls of the level's aircraft.
    std::vector<engine::Ref<AirplaneUserControl>> aircraft;

    bool holding() const { return _holding; }

    // Holds the aircraft, unless the level has already started.
    void Start() override;
    void OnDisable() override;

    // The Play handler: hands every aircraft back to its controls.
    void Release();

    static void Reflect(engine::TypeBuilder<HoldUntilPlay>& type);

private:
    void SetControlsEnabled(bool enabled);

    bool _holding = false;
};

}  // namespace Skylark
