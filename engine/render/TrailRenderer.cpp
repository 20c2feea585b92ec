/*
 * Records an object's recent positions as a queue of timed points and turns a point's age into
 * width and colour. LateUpdate first drops expired points; while emitting, it then starts a
 * ribbon, moves a live head along with the object, or settles a point once the object is far
 * enough from the last settled one. Points join at the back and expire from first_ at the front.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/backend/EnabledList.h"

#include <algorithm>

namespace engine {

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& type) {
    type.Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("startColor", &TrailRenderer::startColor)
        .Field("endColor", &TrailRenderer::endColor)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::OnEnable() {
    Clear();
    enabledList().Add(*this);
}

void TrailRenderer::LateUpdate() {
    float now = Time::time();
    DropExpired(now);
    if (!emitting) {
        // The head stays where it last was and ages like the other points.
        headIsLive_ = false;
        wasEmitting_ = false;
        return;
    }
    Vector3 here = transform().position();
    bool startsRibbon = !wasEmitting_ || pointCount() == 0;
    wasEmitting_ = true;
    if (startsRibbon) {
        points_.push_back({here, now, true});
        headIsLive_ = false;
        return;
    }
    // The point before the moving head is the last one that stays.
    int settled = pointCount() - (headIsLive_ ? 2 : 1);
    // Null when the live head is alone because the points before it expired; the head then settles
    // where the object is.
    const Point* anchor = settled >= 0 ? &point(settled) : nullptr;
    float spacing = std::max(minVertexDistance, 0.0f);
    if (anchor && glm::distance(anchor->position, here) < spacing) {
        if (headIsLive_) {
            points_.back().position = here;
            points_.back().birthTime = now;
        } else if (glm::distance(points_.back().position, here) > 0) {
            points_.push_back({here, now, false});
            headIsLive_ = true;
        }
        return;
    }
    // With spacing 0.1 and steps of 0.04, the head goes live at 0.04, moves to 0.08 and settles at
    // 0.12.
    if (headIsLive_) {
        points_.back() = {here, now, points_.back().startsRibbon};
        headIsLive_ = false;
    } else {
        points_.push_back({here, now, false});
    }
}

void TrailRenderer::OnDisable() {
    enabledList().Remove(*this);
    Clear();
}

void TrailRenderer::Clear() {
    points_.clear();
    first_ = 0;
    headIsLive_ = false;
    wasEmitting_ = false;
}

float TrailRenderer::AgeFraction(const Point& point, float now) const {
    if (time <= 0) return 1;
    return Mathf::Clamp01((now - point.birthTime) / time);
}

float TrailRenderer::WidthAt(float ageFraction) const {
    return Mathf::Lerp(startWidth, endWidth, ageFraction);
}

Color TrailRenderer::ColorAt(float ageFraction) const {
    return Color::Lerp(startColor, endColor, ageFraction);
}

const std::vector<TrailRenderer*>& TrailRenderer::allTrails() {
    return enabledList().items();
}

void TrailRenderer::DropExpired(float now) {
    while (first_ < points_.size() && now - points_[first_].birthTime >= time) {
        ++first_;
        // The point it was joined to is gone, so the oldest survivor must open the ribbon.
        if (first_ < points_.size()) points_[first_].startsRibbon = true;
    }
    if (first_ == points_.size()) {
        points_.clear();
        first_ = 0;
        headIsLive_ = false;
        return;
    }
    Compact();
}

void TrailRenderer::Compact() {
    // Erasing shifts the surviving points, so it waits until at least 64 have expired and they
    // fill half the vector: 64 of 128 are erased, 64 of 129 wait.
    if (first_ < 64 || first_ * 2 < points_.size()) return;
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
    first_ = 0;
}

EnabledList<TrailRenderer>& TrailRenderer::enabledList() {
    static EnabledList<TrailRenderer> list("trail renderers", &TrailRenderer::listSlot_);
    return list;
}

namespace {
const ComponentType<TrailRenderer> registration(RenderTypes(), "TrailRenderer");
}  // namespace

}  // namespace engine
