#pragma once
// Short messages over the flight, in the HUD's style: why a life was lost ("CRASHED" or "OUT OF
// BOUNDS", with the lives left) for a few seconds once the aircraft is back at its start, and
// "TURN BACK" while its course would take it out of the level's bounds within a few seconds.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Collider;
class Text;
}  // namespace engine

namespace Skylark {

class GameProgressTracker;
class LevelBroundsTracker;

class FlightMessages : public engine::Behaviour {
public:
    // The life-lost panel and its text.
    engine::Ref<engine::GameObject> lifeLost;
    engine::Ref<engine::Text> lifeLostText;
    // The warning panel.
    engine::Ref<engine::GameObject> turnBack;
    float lifeLostSeconds = 2.5f;
    // How far ahead along its course the aircraft is looked for outside the bounds.
    float warningSeconds = 3;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<FlightMessages>& type);

    // "CRASHED" + "2 LIVES LEFT" and the like, translated.
    static std::string LifeLostMessage(bool crashed, bool outOfBounds, int32_t livesLeft);

private:
    void NoticeWhy(const LevelBroundsTracker* bounds);
    void ShowLifeLost(int32_t livesLeft);
    bool HeadingOut(const engine::GameObject& aircraft, const LevelBroundsTracker& bounds);
    bool InsideBounds(const engine::Vector3& point, const std::string& tag);
    static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

    engine::Ref<GameProgressTracker> tracker_;
    bool crashed_ = false;
    bool outOfBounds_ = false;
    bool crashSeen_ = false;
    int32_t boundsExitsSeen_ = 0;
    int32_t livesSeen_ = -1;
    double lifeLostUntil_ = -1;
    // Kept from frame to frame: the look along the course allocates nothing.
    std::vector<engine::Collider*> overlaps_;
};

}  // namespace Skylark
