#include "engine/render/BlobShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/render/Terrain.h"
#include "engine/render/backend/EnabledList.h"

#include <algorithm>

namespace engine {

namespace {

class ProbeHolder final : public ProcessState {
public:
    GroundProbe probe;
    void Reset() override { probe = nullptr; }
    // A probe is set-up, not state left behind by a scene.
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "the blob shadows' ground probe"; }
};

ProbeHolder& Holder() {
    static ProbeHolder holder;
    return holder;
}

}  // namespace

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& type) {
    type.Field("radius", &BlobShadow::radius, rules::AtLeast(0))
        .Field("opacity", &BlobShadow::opacity)
        .Field("maxDistance", &BlobShadow::maxDistance)
        .Field("layerMask", &BlobShadow::layerMask)
        .PrivateField("hasGround", &BlobShadow::hasGround_);
}

void BlobShadow::OnEnable() {
    enabledList().Add(*this);
    LateUpdate();  // a shadow switched on mid-frame lies right in the frame it appears
}

void BlobShadow::LateUpdate() {
    Vector3 origin = transform().position();
    hasGround_ = FindGround(origin, ground_);
    height_ = hasGround_ ? std::max(origin.y - ground_.point.y, 0.0f) : 0.0f;
}

void BlobShadow::OnDisable() {
    enabledList().Remove(*this);
}

float BlobShadow::currentRadius() const {
    float nearness = maxDistance > 0 ? 1.0f - height_ / maxDistance : 1.0f;
    return radius * (0.6f + 0.4f * Mathf::Clamp01(nearness));
}

float BlobShadow::currentOpacity() const {
    if (!hasGround_) return 0;
    float nearness = maxDistance > 0 ? 1.0f - height_ / maxDistance : 1.0f;
    return Mathf::Clamp01(opacity) * Mathf::Clamp01(nearness);
}

const std::vector<BlobShadow*>& BlobShadow::allShadows() {
    return enabledList().items();
}

void BlobShadow::SetGroundProbe(GroundProbe probe) {
    Holder().probe = std::move(probe);
}

bool BlobShadow::FindGround(const Vector3& origin, GroundHit& hit) const {
    if (maxDistance <= 0) return false;
    if (const GroundProbe& probe = Holder().probe;
        probe && probe(origin, maxDistance, layerMask, hit))
        return true;
    // The highest terrain surface below the object.
    bool found = false;
    for (const Terrain* terrain : Terrain::allTerrains()) {
        float height = 0;
        if (!terrain->SampleHeight(origin, height) || height > origin.y) continue;
        if (origin.y - height > maxDistance || (found && height <= hit.point.y)) continue;
        // The slope from two nearby samples of the same surface.
        float east = height, north = height;
        terrain->SampleHeight(origin + Vector3{0.5f, 0, 0}, east);
        terrain->SampleHeight(origin + Vector3{0, 0, 0.5f}, north);
        Vector3 normal = glm::normalize(Vector3{height - east, 0.5f, height - north});
        hit = {{origin.x, height, origin.z}, normal};
        found = true;
    }
    if (found) return true;
    if (origin.y < 0 || origin.y > maxDistance) return false;
    hit = {{origin.x, 0, origin.z}, Vec3::up};
    return true;
}

EnabledList<BlobShadow>& BlobShadow::enabledList() {
    static EnabledList<BlobShadow> list("blob shadows", &BlobShadow::listSlot_);
    return list;
}

}  // namespace engine
