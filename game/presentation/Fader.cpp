/*
 * Runs each fade as a routine that moves the alpha by the real time since its last step, then
 * yields until the next frame. The routine's GroupClaim takes a number from the shared
 * RunningFades table, and the loop goes on only while that number is still the group's holder. A
 * newer fade overwrites the entry, so the older one ends at its next check.
 */
#include "game/presentation/Fader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace {

// Which fade holds each canvas group: the latest one started on it.
class RunningFades final : public engine::ProcessState {
public:
    uint64_t TakeOver(engine::ObjectId group) {
        uint64_t fade = ++lastFade_;
        holders_[Key(group)] = fade;
        return fade;
    }
    bool Holds(engine::ObjectId group, uint64_t fade) const {
        auto holder = holders_.find(Key(group));
        return holder != holders_.end() && holder->second == fade;
    }
    void Release(engine::ObjectId group, uint64_t fade) {
        // A fade that was taken over releases late, so the entry goes only if the number still
        // matches; otherwise the newer fade would lose its hold.
        if (Holds(group, fade)) holders_.erase(Key(group));
    }

    // lastFade_ keeps counting, so a fade from before the reset cannot match a number handed out
    // after it.
    void Reset() override { holders_.clear(); }
    // A fade cut off with its host releases its group, so nothing is ever held for long.
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "Fader's running fades"; }

private:
    static uint64_t Key(engine::ObjectId id) {
        // Index in the high half, generation in the low: index 5, generation 2 gives 0x500000002.
        return (static_cast<uint64_t>(id.index) << 32) | id.generation;
    }

    uint64_t lastFade_ = 0;
    std::unordered_map<uint64_t, uint64_t> holders_;
};

RunningFades runningFades;

// Lives in the fade's frame, so the group is released however the fade ends.
class GroupClaim {
public:
    explicit GroupClaim(engine::ObjectId group)
        : group_(group), fade_(runningFades.TakeOver(group)) {}
    ~GroupClaim() { runningFades.Release(group_, fade_); }
    GroupClaim(const GroupClaim&) = delete;
    GroupClaim& operator=(const GroupClaim&) = delete;

    bool held() const { return runningFades.Holds(group_, fade_); }

private:
    engine::ObjectId group_;
    uint64_t fade_;
};

bool Arrived(const engine::CanvasGroup& group, bool fadeIn) {
    return fadeIn ? group.alpha >= 1 : group.alpha <= 0;
}

}  // namespace

void Fader::FadeAlpha(engine::Component& container, engine::Ref<engine::CanvasGroup> group,
                      bool fadeIn, float speed, Action onComplete) {
    if (!group || !group->gameObject().activeSelf()) return;
    container.StartRoutine(FadeAlpha(group, fadeIn, speed, std::move(onComplete)));
}

engine::Routine Fader::FadeAlpha(engine::Ref<engine::CanvasGroup> group, bool fadeIn, float speed,
                                 Action onComplete) {
    if (!group) co_return;
    GroupClaim claim(group.id());
    float last = engine::Time::realtimeSinceStartup();
    while (group && claim.held()) {
        // Checked before stepping, so a group already at its goal completes without waiting a
        // frame.
        if (Arrived(*group, fadeIn)) {
            if (onComplete) onComplete();
            co_return;
        }
        float now = engine::Time::realtimeSinceStartup();
        // At speed 0.5, a frame of 0.1 s moves the alpha by 0.05.
        float step = (now - last) * (fadeIn ? speed : -speed);
        group->alpha = engine::Mathf::Clamp01(group->alpha + step);
        last = now;
        co_await engine::NextFrame();
    }
}
