#pragma once
// A state machine for animation: named states, each optionally lasting `duration` seconds and
// then moving on to `next`; transitions declared in content that move from one state to
// another when a bool parameter takes a value; and Play / CrossFade from code. It advances in
// game time in LateUpdate, after every Update has set its parameters, so a parameter raised
// for a single frame is still seen.
//
// A state may name a simple motion of the object (a bob, a spin, a pulse, a tilt, a panel
// opening or closing), played about the pose the object had when the animator awoke; during a
// cross-fade the two states' motions blend. An animator whose states have no motion never touches
// its object.
//
//     "states": [
//       {"name": "Idle", "motion": "Bob", "amount": 0.1, "frequency": 0.5},
//       {"name": "Twirl", "duration": 0.6, "next": "Idle", "motion": "Spin", "amount": 600,
//        "axis": [0, 0, 1]}
//     ],
//     "transitions": [{"from": "Idle", "to": "Twirl", "parameter": "twirl_left", "duration": 0.1}],
//     "parameters": ["idle", "twirl_left"]

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorMotion {
    None,
    Bob,    // moves along `axis` by up to `amount` metres, `frequency` times a second
    Spin,   // turns about `axis` (the object's own) by `amount` degrees a second
    Pulse,  // grows and shrinks by up to `amount` of its size, `frequency` times a second
    Tilt,   // leans about `axis` (the object's own) by `amount` degrees and holds the lean; a
            // cross-fade into and out of the state eases it
    // A panel coming up or going away over the state's `duration`, about its pivot:
    Open,   // grows from nothing to its size, swelling past it on the way by `amount` (0: none;
            // 1.7: about a tenth), and holds there
    Close,  // the way back: swells by `amount`, then shrinks to nothing, and holds there
};

struct AnimatorState {
    std::string name;
    float duration = 0;  // seconds; 0 lasts until something moves on from it
    std::string next;    // entered when the duration is over; empty: the state holds
    AnimatorMotion motion = AnimatorMotion::None;
    Vector3 axis{0, 1, 0};
    float amount = 0;
    float frequency = 1;
};

struct AnimatorTransition {
    std::string from;  // a state's name; empty: from any state
    std::string to;
    std::string parameter;  // a bool parameter
    bool value = true;      // the value that sets it off
    float duration = 0;     // seconds of cross-fade; 0 switches at once
};

template <>
struct FieldCodec<AnimatorState> {
    static std::string Name() { return "AnimatorState"; }
    static Json Write(const AnimatorState& state, WriteContext& context);
    static void Read(AnimatorState& state, const Json& j, ReadContext& context);
};

template <>
struct FieldCodec<AnimatorTransition> {
    static std::string Name() { return "AnimatorTransition"; }
    static Json Write(const AnimatorTransition& transition, WriteContext& context);
    static void Read(AnimatorTransition& transition, const Json& j, ReadContext& context);
};

class Animator : public Behaviour {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> parameters;  // bool parameters, false until set
    std::string defaultState;             // where it starts; empty: the first state
    float speed = 1.0f;                   // times game time

    static void Reflect(TypeBuilder<Animator>& type);

    void Awake() override;
    void LateUpdate() override;

    // Enters the state at once, from its beginning. An unknown name is an error line.
    void Play(const std::string& stateName);
    // Blends from the state now playing into this one over `seconds`; the state playing stays
    // current until the blend is done. 0 seconds is Play.
    void CrossFade(const std::string& stateName, float seconds);
    // An undeclared parameter is an error line (once per name) and keeps no value.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

    // The state playing (the one being left, during a cross-fade); empty without states.
    const std::string& currentStateName() const;
    bool IsInState(std::string_view stateName) const { return currentStateName() == stateName; }
    // Seconds in the current state divided by its duration (past 1 once it has run its
    // length and holds); 0 for a state without a duration.
    float normalizedTime() const;
    float stateTime() const { return stateTime_; }
    bool isInTransition() const { return next_ >= 0; }
    // The state being blended into; empty when not in a cross-fade.
    const std::string& nextStateName() const;
    // 0..1 through the cross-fade.
    float transitionProgress() const;

    // Advances by `seconds` of game time (LateUpdate does this each frame).
    void Advance(float seconds);

private:
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    void Enter(int state, float startTime);
    void FollowTransitions();
    void ApplyMotion();
    void Pose(int state, float time, Vector3& offset, Quaternion& turn, float& grow) const;

    int current_ = -1;
    int next_ = -1;
    float stateTime_ = 0;
    float nextTime_ = 0;
    float fadeTime_ = 0;
    float fadeDuration_ = 0;
    std::vector<bool> values_;  // one per parameter
    std::vector<std::string> reportedUnknown_;
    bool moves_ = false;  // some state has a motion
    Vector3 restPosition_{0, 0, 0};
    Quaternion restRotation_{1, 0, 0, 0};
    Vector3 restScale_{1, 1, 1};
    std::string currentName_;  // for the inspector
};

}  // namespace engine
