/*
 * Describes a height grid to the physics side: geometry() passes on the samples by pointer, along
 * with a revision number that SetHeights raises at each replacement.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/physics/PhysicsTypes.h"

namespace engine {

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& type) {
    type.Field("heights", &TerrainCollider::heights)
        .Field("samplesX", &TerrainCollider::samplesX)
        .Field("samplesZ", &TerrainCollider::samplesZ)
        .Field("size", &TerrainCollider::size, rules::Extent(kMaxTerrainExtent));
}

ColliderGeometry TerrainCollider::geometry() const {
    ColliderGeometry shape;
    shape.kind = ColliderGeometry::Kind::Terrain;
    shape.size = size;
    // Points at this component's own vector, so the description must not outlive the component.
    shape.heights = &heights;
    shape.samplesX = samplesX;
    shape.samplesZ = samplesZ;
    shape.revision = revision_;
    return shape;
}

void TerrainCollider::SetHeights(std::vector<float> newHeights, int newSamplesX, int newSamplesZ) {
    heights = std::move(newHeights);
    samplesX = newSamplesX;
    samplesZ = newSamplesZ;
    // Raised even when the new heights equal the old ones, since nothing is compared.
    ++revision_;
}

namespace {
const ComponentType<TerrainCollider, Collider> registration(PhysicsTypes(), "TerrainCollider");
}  // namespace

}  // namespace engine
