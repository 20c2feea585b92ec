/*
 * Watches the aircraft, the lives and the crash state each frame and switches two panels
 * accordingly. NoticeWhy remembers a crash or bounds exit until the number of lives drops;
 * ShowLifeLost then turns it into text, forgets it and starts the display time. The turn-back
 * warning remembers nothing: it is worked out afresh each frame from points along the course.
 */
#include "game/presentation/FlightMessages.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/core/Tags.h"
#include "game/level/GameProgressTracker.h"
#include "game/level/LevelBroundsTracker.h"
#include "game/options/Localization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"

namespace Skylark {

namespace {

// The course is looked along in steps of this many seconds.
constexpr float kCourseStep = 0.5f;

}  // namespace

void FlightMessages::Start() {
    tracker_ = engine::FindObjectOfType<GameProgressTracker>();
    SetShown(lifeLost, false);
    SetShown(turnBack, false);
}

void FlightMessages::Update() {
    engine::GameObject* aircraft = engine::GameObject::FindWithTag(Tags::Player);
    const LevelBroundsTracker* bounds =
        aircraft ? aircraft->GetComponent<LevelBroundsTracker>() : nullptr;
    // Runs before the lives are compared, so a cause and a loss seen in the same frame still go
    // together.
    NoticeWhy(bounds);
    if (tracker_) {
        int32_t lives = tracker_->livesLeft();
        // The count starts at -1, so the first reading only sets the baseline. A gain in lives
        // shows nothing.
        if (livesSeen_ >= 0 && lives < livesSeen_) ShowLifeLost(lives);
        livesSeen_ = lives;
    }
    // A negative time means that no message is waiting to be hidden.
    if (lifeLostUntil_ >= 0 && engine::Time::time() >= lifeLostUntil_) {
        lifeLostUntil_ = -1;
        SetShown(lifeLost, false);
    }
    // No warning shows after a failure, during a crash or once the aircraft is already outside.
    bool flying = aircraft && bounds && !MainManager::Instance()->bFailed &&
                  !MainManager::Instance()->bCrashed && bounds->insideBounds();
    SetShown(turnBack, flying && HeadingOut(*aircraft, *bounds));
}

// The reason is seen as it happens; the life goes a little later, with the reset.
void FlightMessages::NoticeWhy(const LevelBroundsTracker* bounds) {
    bool crashing = MainManager::Instance()->bCrashed;
    // Only the change into crashing counts. A crash state that outlasts the message would
    // otherwise set the reason again and blame the next loss on it.
    if (crashing && !crashSeen_) crashed_ = true;
    crashSeen_ = crashing;
    int32_t exits = bounds ? bounds->boundsExits() : 0;
    // Comparing counts catches an exit even if the aircraft is back inside by this frame.
    if (exits > boundsExitsSeen_) outOfBounds_ = true;
    boundsExitsSeen_ = exits;
}

void FlightMessages::ShowLifeLost(int32_t livesLeft) {
    if (lifeLostText) lifeLostText->text = LifeLostMessage(crashed_, outOfBounds_, livesLeft);
    // Cleared once the text is made, so the next loss does not repeat this reason.
    crashed_ = outOfBounds_ = false;
    SetShown(lifeLost, true);
    // Shown at 10 s with the default 2.5, the message goes at 12.5; another loss meanwhile starts
    // the time anew.
    lifeLostUntil_ = engine::Time::time() + lifeLostSeconds;
}

std::string FlightMessages::LifeLostMessage(bool crashed, bool outOfBounds, int32_t livesLeft) {
    std::string lives = livesLeft <= 0   ? Localization::Translate("NO LIVES LEFT")
                        : livesLeft == 1 ? Localization::Translate("1 LIFE LEFT")
                                         : Localization::Translate("{0} LIVES LEFT");
    // With 3 lives, "{0} LIVES LEFT" becomes "3 LIVES LEFT". Text without the placeholder stays as
    // it is.
    if (size_t at = lives.find("{0}"); at != std::string::npos)
        lives.replace(at, 3, std::to_string(livesLeft));
    // A bounds exit during a crash's reset costs its own life; the latest word is the bounds'.
    if (outOfBounds) return Localization::Translate("OUT OF BOUNDS") + "\n" + lives;
    if (crashed) return Localization::Translate("CRASHED") + "\n" + lives;
    return lives;
}

bool FlightMessages::HeadingOut(const engine::GameObject& aircraft,
                                const LevelBroundsTracker& bounds) {
    const auto* body = aircraft.GetComponent<engine::Rigidbody>();
    if (!body) return false;
    engine::Vector3 from = aircraft.transform().position(), velocity = body->velocity();
    // With the default 3 seconds this tests six points, at 0.5, 1 and so on up to 3. The small
    // tolerance keeps the last one despite rounding. At 40 metres a second the points are 20
    // metres apart.
    for (float ahead = kCourseStep; ahead <= warningSeconds + 1e-4f; ahead += kCourseStep)
        if (!InsideBounds(from + velocity * ahead, bounds.levelBoundsTag)) return true;
    return false;
}

bool FlightMessages::InsideBounds(const engine::Vector3& point, const std::string& tag) {
    // A tiny sphere serves as the point test.
    engine::Physics::OverlapSphereNonAlloc(point, 0.01f, overlaps_);
    // One trigger with the tag is enough, so bounds may be made of several volumes; solid
    // colliders do not count.
    for (engine::Collider* volume : overlaps_)
        if (volume->isTrigger && volume->gameObject().CompareTag(tag)) return true;
    return false;
}

void FlightMessages::SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    // Update calls this every frame, so the object is switched only when its state differs. An
    // unset panel is skipped.
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void FlightMessages::Reflect(engine::TypeBuilder<FlightMessages>& type) {
    type.Field("lifeLost", &FlightMessages::lifeLost)
        .Field("lifeLostText", &FlightMessages::lifeLostText)
        .Field("turnBack", &FlightMessages::turnBack)
        .Field("lifeLostSeconds", &FlightMessages::lifeLostSeconds)
        .Field("warningSeconds", &FlightMessages::warningSeconds);
}

namespace {
const GameType<FlightMessages> registration("FlightMessages");
}  // namespace

}  // namespace Skylark
