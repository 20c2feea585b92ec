/*
 * Rescales the particle effect on the same object by the ratio of two scale vector lengths,
 * current over recorded. It multiplies the recorded size and speed, not the effect's present ones,
 * so repeated calls do not compound.
 */
#include "game/level/ParticleScaler.h"

#include "game/core/GameType.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

#include <glm/geometric.hpp>

namespace Skylark {

void ParticleScaler::ApplyScale() {
    auto* effect = GetComponent<engine::ParticleSystem>();
    if (!effect) return;
    float recorded = glm::length(initialWorldScale);
    if (recorded <= 0) {
        // Nothing to compare with: the effect keeps its size.
        engine::Log::Error("ParticleScaler on " + gameObject().name() +
                           ": initialWorldScale has no length");
        return;
    }
    // Recorded (1, 1, 1) has length 1.73 and a current (2, 2, 2) has 3.46, so the factor is 2:
    // size 1 becomes 2 and speed 5 becomes 10.
    float factor = glm::length(transform().lossyScale()) / recorded;
    effect->startSize = initialStartSize * factor;
    effect->startSpeed = initialStartSpeed * factor;
}

void ParticleScaler::Reflect(engine::TypeBuilder<ParticleScaler>& type) {
    type.Field("initialWorldScale", &ParticleScaler::initialWorldScale)
        .Field("initialStartSize", &ParticleScaler::initialStartSize)
        .Field("initialStartSpeed", &ParticleScaler::initialStartSpeed)
        .Method("ApplyScale", &ParticleScaler::ApplyScale);
}

namespace {
const GameType<ParticleScaler> registration("ParticleScaler");
}  // namespace

}  // namespace Skylark
