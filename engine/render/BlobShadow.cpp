/*
 * Finds the ground under an object and turns the height above it into the disc's size and
 * darkness. The const getters run LookAgainIfNeeded first, which refreshes the mutable results:
 * the probe's stored answer if AnswerHolds, else a new one from AskProbe, and on a miss
 * GroundBesidesProbe. The shadows share the probe and the watch through one ProbeHolder, whose
 * setup count is stored with an answer, so installing another probe or watch makes the old answers
 * void.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Terrain.h"
#include "engine/render/backend/EnabledList.h"

#include <algorithm>

namespace engine {

namespace {

class ProbeHolder final : public ProcessState {
public:
    GroundProbe probe;
    GroundWatch watch;
    // Which probe and watch are installed: an answer from another set-up does not hold.
    uint64_t setup = 1;
    // The count goes up rather than back to 1, so that an answer stored under an earlier set-up
    // cannot match again.
    void Reset() override {
        probe = nullptr;
        watch = {};
        ++setup;
    }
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
}

void BlobShadow::OnDisable() {
    enabledList().Remove(*this);
}

bool BlobShadow::hasGround() const {
    LookAgainIfNeeded();
    return hasGround_;
}

const GroundHit& BlobShadow::ground() const {
    LookAgainIfNeeded();
    return ground_;
}

float BlobShadow::currentRadius() const {
    LookAgainIfNeeded();
    // With radius 1, maxDistance 60 and height 30, nearness is 0.5 and the result 0.8; at the
    // limit 0.6 of the radius is left. Without ground height_ is 0, which gives the full radius,
    // and it is currentOpacity's 0 that hides the disc.
    float nearness = maxDistance > 0 ? 1.0f - height_ / maxDistance : 1.0f;
    return radius * (0.6f + 0.4f * Mathf::Clamp01(nearness));
}

float BlobShadow::currentOpacity() const {
    LookAgainIfNeeded();
    if (!hasGround_) return 0;
    float nearness = maxDistance > 0 ? 1.0f - height_ / maxDistance : 1.0f;
    // An opacity of 0.5 becomes 0.25 at half of maxDistance and 0 at the limit.
    return Mathf::Clamp01(opacity) * Mathf::Clamp01(nearness);
}

const std::vector<BlobShadow*>& BlobShadow::allShadows() {
    return enabledList().items();
}

void BlobShadow::SetGroundProbe(GroundProbe probe) {
    Holder().probe = std::move(probe);
    ++Holder().setup;
}

void BlobShadow::SetGroundWatch(GroundWatch watch) {
    Holder().watch = std::move(watch);
    ++Holder().setup;
}

void BlobShadow::LookAgainIfNeeded() const {
    if (!isActiveAndEnabled()) return;
    Vector3 origin = transform().position();
    hasGround_ = false;
    if (maxDistance > 0) {
        if (!AnswerHolds(origin)) AskProbe(origin);
        // ground_ is written only when something is found, so after a miss it still holds an older
        // hit, and hasGround_ has to be checked first. A stored miss still looks at the terrain
        // and the plane anew.
        hasGround_ = answer_.hit;
        if (answer_.hit)
            ground_ = answer_.ground;
        else
            hasGround_ = GroundBesidesProbe(origin, ground_);
    }
    // A hit above the object counts as height 0, so nearness does not go over 1.
    height_ = hasGround_ ? std::max(origin.y - ground_.point.y, 0.0f) : 0.0f;
}

// The probe's last answer stands while the shadow looks from the same place with the same
// settings and, as far as the watch can tell, nothing below has changed.
bool BlobShadow::AnswerHolds(const Vector3& origin) const {
    const ProbeHolder& holder = Holder();
    const ProbeAnswer& last = answer_;
    if (!last.asked || last.origin != origin || last.maxDistance != maxDistance ||
        last.layerMask != layerMask || last.setup != holder.setup)
        return false;
    // Several queries in one frame share one answer, even when a body has moved meanwhile.
    if (last.frame == Time::frameCount()) return true;
    if (!holder.watch.revision || !holder.watch.movingWithin) return false;
    // movingNear covers a body that was in the box when the probe answered and may have left
    // since; the call covers one that is there now.
    return last.revision == holder.watch.revision() && !last.movingNear &&
           !holder.watch.movingWithin(origin - Vector3{0, maxDistance, 0}, origin);
}

void BlobShadow::AskProbe(const Vector3& origin) const {
    const ProbeHolder& holder = Holder();
    ProbeAnswer& answer = answer_;
    // Without a probe this is a miss, and the search goes on to the terrain and the plane.
    answer.hit = holder.probe && holder.probe(origin, maxDistance, layerMask, answer.ground);
    answer.asked = true;
    answer.origin = origin;
    answer.maxDistance = maxDistance;
    answer.layerMask = layerMask;
    answer.setup = holder.setup;
    answer.frame = Time::frameCount();
    if (holder.watch.revision && holder.watch.movingWithin) {
        // Read after the probe, which takes up changes still waiting in the physics world.
        answer.revision = holder.watch.revision();
        answer.movingNear = holder.watch.movingWithin(origin - Vector3{0, maxDistance, 0}, origin);
    }
}

// The highest terrain surface below the object, else the plane y = 0.
bool BlobShadow::GroundBesidesProbe(const Vector3& origin, GroundHit& hit) const {
    bool found = false;
    for (const Terrain* terrain : Terrain::allTerrains()) {
        float height = 0;
        if (!terrain->SampleHeight(origin, height) || height > origin.y) continue;
        // hit is compared only once found is set, since until then it holds an older result.
        if (origin.y - height > maxDistance || (found && height <= hit.point.y)) continue;
        // The slope from two nearby samples of the same surface.
        float east = height, north = height;
        terrain->SampleHeight(origin + Vector3{0.5f, 0, 0}, east);
        terrain->SampleHeight(origin + Vector3{0, 0, 0.5f}, north);
        // A surface that rises 0.5 over the 0.5 step to the east gives (-0.5, 0.5, 0), which leans
        // west at 45 degrees; a level one points straight up.
        Vector3 normal = glm::normalize(Vector3{height - east, 0.5f, height - north});
        hit = {{origin.x, height, origin.z}, normal};
        found = true;
    }
    if (found) return true;
    // The plane counts only from above and within reach: y = -1 finds no ground, nor does y = 61
    // with a maxDistance of 60.
    if (origin.y < 0 || origin.y > maxDistance) return false;
    hit = {{origin.x, 0, origin.z}, Vec3::up};
    return true;
}

EnabledList<BlobShadow>& BlobShadow::enabledList() {
    static EnabledList<BlobShadow> list("blob shadows", &BlobShadow::listSlot_);
    return list;
}

namespace {
const ComponentType<BlobShadow> registration(RenderTypes(), "BlobShadow");
}  // namespace

}  // namespace engine
