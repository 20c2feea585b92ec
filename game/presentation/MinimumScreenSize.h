#pragma once
// Keeps an object readable from afar: when the main camera would show it smaller than a share
// of the screen's height, it is scaled up to that share (a pickup seen across the level shows
// as a marker rather than a dot); near by it keeps its own scale.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace Skylark {

class MinimumScreenSize : public engine::Behaviour {
public:
    // The object's height in metres at its own scale.
    float size = 2;
    // The least share of the screen's height it is shown at.
    float minimumScreenShare = 0.03f;

    void Awake() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<MinimumScreenSize>& type);

private:
    engine::Vector3 ownScale_{1, 1, 1};
};

}  // namespace Skylark
