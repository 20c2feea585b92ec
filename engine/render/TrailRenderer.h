#pragma once
// A ribbon along the path its object has flown: points are laid down as the object moves
// (at least minVertexDistance apart) and fade out `time` seconds of game time later, so a
// paused game holds its trails still. The ribbon turns to face the camera, tapers from
// startWidth at the object to endWidth at its tail and blends from startColor to endColor;
// it is see-through and lit by nothing.
//
// A trail switched off (component or object) keeps nothing: switched on again it starts
// fresh where the object is, with no streak from where it was.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace engine {

template <class T>
class EnabledList;

class TrailRenderer : public Behaviour {
public:
    float time = 1.0f;  // seconds each point lasts
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    // While false no new points are laid; the old ones fade as usual, and the trail goes on
    // as a new ribbon when emitting again.
    bool emitting = true;

    struct Point {
        Vector3 position;
        float birthTime;    // game time it was laid down
        bool startsRibbon;  // not joined to the point before it
    };

    static void Reflect(TypeBuilder<TrailRenderer>& type);

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

    // Removes every point: the trail starts again from the object's next position.
    void Clear();

    // The points from the oldest to the newest, as of this frame's LateUpdate; the newest
    // follows the object until it is far enough from the one before to stay.
    int pointCount() const { return static_cast<int>(points_.size() - first_); }
    const Point& point(int index) const { return points_[first_ + index]; }
    // 0 at the object's end, 1 at the tail.
    float AgeFraction(const Point& point, float now) const;
    float WidthAt(float ageFraction) const;
    Color ColorAt(float ageFraction) const;

    static const std::vector<TrailRenderer*>& allTrails();

private:
    void DropExpired(float now);
    void Compact();

    static EnabledList<TrailRenderer>& enabledList();
    int listSlot_ = -1;
    // A queue kept in place: points before first_ have expired, and are reclaimed now and
    // then without freeing, so a steady trail allocates nothing from frame to frame.
    std::vector<Point> points_;
    size_t first_ = 0;
    bool headIsLive_ = false;  // the newest point moves with the object
    bool wasEmitting_ = false;
};

}  // namespace engine
