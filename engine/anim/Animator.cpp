/*
 * Runs a small state machine whose states move, turn or scale an object's transform by formula.
 * Awake sizes the parameter values, records the rest pose and enters a first state; from then on
 * each LateUpdate goes through Advance, which moves the clocks, ends a fade or hands over to a
 * state's successor, lets one transition start and finally writes the pose. The current state and
 * the fade's target are indices into the state list, with -1 for none, and a target is set only
 * while a fade runs. The codecs at the top carry states and transitions to and from JSON.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {

namespace {

// Motions are cast to and from int around this table, so its order has to follow the values of
// AnimatorMotion.
const EnumNames kMotionNames{{"None", "Bob", "Spin", "Pulse", "Tilt", "Open", "Close"}};

// 0 to 1 over `progress` 0..1, swelling past 1 near the end by the overshoot (an ease out with
// a swing back); 0 overshoot is a plain cubic ease out.
float EaseOutBack(float progress, float overshoot) {
    // x runs from -1 to 0, so the result starts at 0 and ends at 1 whatever the overshoot. With
    // overshoot 1 and progress 0.75, x is -0.25 and the result 1 - 0.03125 + 0.0625 = 1.03125. The
    // clamp holds the end value once progress passes 1.
    float x = Mathf::Clamp01(progress) - 1;
    return 1 + (overshoot + 1) * x * x * x + overshoot * x * x;
}

// Refuses unknown keys, so that a misspelt one fails loudly instead of leaving its field at the
// default.
void CheckKeys(const Json& j, const char* what, std::initializer_list<const char*> known) {
    if (!j.is_object())
        throw FieldError(std::string("expected ") + what + ", got " + DescribeJson(j));
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
            throw FieldError(std::string("an animator ") + what + " has no key \"" + key + "\"");
    }
}

}  // namespace

Json FieldCodec<AnimatorState>::Write(const AnimatorState& state, WriteContext& context) {
    return Json{{"name", state.name},
                {"duration", state.duration},
                {"next", state.next},
                {"motion", kMotionNames.Write(static_cast<int>(state.motion))},
                {"axis", FieldCodec<Vector3>::Write(state.axis, context)},
                {"amount", state.amount},
                {"frequency", state.frequency}};
}

void FieldCodec<AnimatorState>::Read(AnimatorState& state, const Json& j, ReadContext& context) {
    CheckKeys(j, "state", {"name", "duration", "next", "motion", "axis", "amount", "frequency"});
    // Read into a fresh state and copied at the end: absent keys get the defaults, not what the
    // target held before, and a throw leaves the target untouched.
    AnimatorState read;
    ReadKeyIfPresent(j, "name", read.name, context);
    // States are looked up by name, and an empty name stands for "none" in a state's next and in
    // the default state.
    if (read.name.empty()) throw FieldError("an animator state needs a name");
    ReadKeyIfPresent(j, "duration", read.duration, context);
    ReadKeyIfPresent(j, "next", read.next, context);
    if (j.contains("motion"))
        read.motion = static_cast<AnimatorMotion>(kMotionNames.Read(j["motion"]));
    ReadKeyIfPresent(j, "axis", read.axis, context);
    ReadKeyIfPresent(j, "amount", read.amount, context);
    ReadKeyIfPresent(j, "frequency", read.frequency, context);
    state = read;
}

Json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& transition, WriteContext&) {
    return Json{{"from", transition.from},
                {"to", transition.to},
                {"parameter", transition.parameter},
                {"value", transition.value},
                {"duration", transition.duration}};
}

void FieldCodec<AnimatorTransition>::Read(AnimatorTransition& transition, const Json& j,
                                          ReadContext& context) {
    CheckKeys(j, "transition", {"from", "to", "parameter", "value", "duration"});
    AnimatorTransition read;
    ReadKeyIfPresent(j, "from", read.from, context);
    ReadKeyIfPresent(j, "to", read.to, context);
    ReadKeyIfPresent(j, "parameter", read.parameter, context);
    // An empty "from" is allowed and matches every state.
    if (read.to.empty() || read.parameter.empty())
        throw FieldError("an animator transition needs \"to\" and \"parameter\"");
    ReadKeyIfPresent(j, "value", read.value, context);
    ReadKeyIfPresent(j, "duration", read.duration, context);
    transition = read;
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
    type.Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("parameters", &Animator::parameters)
        .Field("defaultState", &Animator::defaultState)
        .Field("speed", &Animator::speed)
        .PrivateField("currentState", &Animator::currentName_)
        .PrivateField("stateTime", &Animator::stateTime_)
        .Method("Play", &Animator::Play);
}

// Content that names what is not there is reported once here, and the rest still works.
void Animator::Awake() {
    std::string where = "Animator on \"" + gameObject().name() + "\": ";
    // Until this runs there are no value slots, so SetBool treats every name as unknown.
    values_.assign(parameters.size(), false);
    auto known = [this](const std::string& state) { return FindState(state) >= 0; };
    for (const AnimatorState& state : states)
        if (!state.next.empty() && !known(state.next))
            Log::Error(where + "state \"" + state.name + "\" moves on to unknown state \"" +
                       state.next + "\".");
    for (const AnimatorTransition& transition : transitions) {
        if ((!transition.from.empty() && !known(transition.from)) || !known(transition.to))
            Log::Error(where + "a transition names an unknown state (\"" + transition.from +
                       "\" to \"" + transition.to + "\").");
        if (FindParameter(transition.parameter) < 0)
            Log::Error(where + "a transition reads the undeclared parameter \"" +
                       transition.parameter + "\".");
    }
    // Worked out once: an animator whose states all have no motion never writes the transform and
    // leaves it to others.
    moves_ = std::any_of(states.begin(), states.end(), [](const AnimatorState& state) {
        return state.motion != AnimatorMotion::None;
    });
    // Every pose is built from this rest pose, not from the previous frame's, so errors don't add
    // up.
    restPosition_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    restScale_ = transform().localScale();
    int first = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
    if (!defaultState.empty() && first < 0) {
        Log::Error(where + "no default state \"" + defaultState + "\"; it starts in the first.");
        first = states.empty() ? -1 : 0;
    }
    // Only the state is set here; the pose is first written by the next Advance or Play.
    if (first >= 0) Enter(first, 0);
}

void Animator::LateUpdate() {
    Advance(Time::deltaTime());
}

// Cuts to the state from its beginning, dropping a running fade, and poses at once instead of
// waiting for LateUpdate. Playing the current state restarts it.
void Animator::Play(const std::string& stateName) {
    int state = FindState(stateName);
    if (state < 0) {
        Log::Error("Animator on \"" + gameObject().name() + "\": no state \"" + stateName + "\".");
        return;
    }
    Enter(state, 0);
    ApplyMotion();
}

void Animator::CrossFade(const std::string& stateName, float seconds) {
    // Without a duration, or with no state to fade from, the change is a cut.
    if (seconds <= 0 || current_ < 0) {
        Play(stateName);
        return;
    }
    int state = FindState(stateName);
    if (state < 0) {
        Play(stateName);  // reports it
        return;
    }
    // The current state stays the source until the fade ends; a fade begun during another replaces
    // its target and starts the blend again from 0.
    next_ = state;
    nextTime_ = 0;
    fadeTime_ = 0;
    fadeDuration_ = seconds;
}

void Animator::SetBool(const std::string& name, bool value) {
    int parameter = FindParameter(name);
    if (parameter >= 0) {
        values_[parameter] = value;
        return;
    }
    // Each unknown name is reported once, since a caller may set it every frame.
    if (std::find(reportedUnknown_.begin(), reportedUnknown_.end(), name) != reportedUnknown_.end())
        return;
    reportedUnknown_.push_back(name);
    Log::Error("Animator on \"" + gameObject().name() + "\": no parameter \"" + name + "\".");
}

bool Animator::GetBool(const std::string& name) const {
    int parameter = FindParameter(name);
    return parameter >= 0 && values_[parameter];
}

const std::string& Animator::currentStateName() const {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string none;
    return current_ >= 0 ? states[current_].name : none;
}

// Not clamped: 1.25 s into a state of 0.5 s gives 2.5.
float Animator::normalizedTime() const {
    if (current_ < 0 || states[current_].duration <= 0) return 0;
    return stateTime_ / states[current_].duration;
}

const std::string& Animator::nextStateName() const {
    static const std::string none;
    return next_ >= 0 ? states[next_].name : none;
}

float Animator::transitionProgress() const {
    return next_ >= 0 && fadeDuration_ > 0 ? Mathf::Clamp01(fadeTime_ / fadeDuration_) : 0.0f;
}

void Animator::Advance(float seconds) {
    if (current_ < 0) return;
    // A negative speed gives a step of 0, so the clocks never run backwards.
    float step = std::max(seconds * speed, 0.0f);
    stateTime_ += step;
    if (next_ >= 0) {
        nextTime_ += step;
        fadeTime_ += step;
        if (fadeTime_ >= fadeDuration_) {
            int arrived = next_;
            next_ = -1;
            // The new state goes on from the time its motion reached during the fade; starting at
            // 0 would make the pose jump.
            Enter(arrived, nextTime_);
        }
    } else {
        const AnimatorState& state = states[current_];
        // The time past the end is carried over: a state of 0.5 s found at 0.52 s starts its
        // successor at 0.02 s. A state with no duration or no successor stays until a transition
        // or a call moves it on.
        int following = state.next.empty() ? -1 : FindState(state.next);
        // A state shorter than a frame still hands over only once a frame.
        if (state.duration > 0 && stateTime_ >= state.duration && following >= 0)
            Enter(following, stateTime_ - state.duration);
    }
    FollowTransitions();
    ApplyMotion();
}

// --- Helpers ---

int Animator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindParameter(std::string_view name) const {
    // Bounded by both lists, so a parameter added after Awake counts as unknown instead of
    // indexing past the values.
    for (size_t i = 0; i < parameters.size() && i < values_.size(); ++i)
        if (parameters[i] == name) return static_cast<int>(i);
    return -1;
}

// Needs a valid index. Clearing the fade target here is what ends a fade.
void Animator::Enter(int state, float startTime) {
    current_ = state;
    next_ = -1;
    stateTime_ = startTime;
    currentName_ = states[state].name;
}

// The first transition that applies to where the animator is heading, one a frame.
void Animator::FollowTransitions() {
    // During a fade its target counts as the state. Judged by the old state, a parameter that
    // stays set would restart the same fade every frame and it would never finish.
    int heading = next_ >= 0 ? next_ : current_;
    for (const AnimatorTransition& transition : transitions) {
        if (!transition.from.empty() && states[heading].name != transition.from) continue;
        int parameter = FindParameter(transition.parameter);
        if (parameter < 0 || values_[parameter] != transition.value) continue;
        int target = FindState(transition.to);
        if (target < 0 || target == heading) continue;
        CrossFade(transition.to, transition.duration);
        return;
    }
}

void Animator::ApplyMotion() {
    if (!moves_ || current_ < 0) return;
    Vector3 offset;
    Quaternion turn;
    float grow;
    Pose(current_, stateTime_, offset, turn, grow);
    if (next_ >= 0) {
        Vector3 nextOffset;
        Quaternion nextTurn;
        float nextGrow;
        Pose(next_, nextTime_, nextOffset, nextTurn, nextGrow);
        float blend = transitionProgress();
        offset = Lerp(offset, nextOffset, blend);
        turn = Slerp(turn, nextTurn, blend);
        grow = Mathf::Lerp(grow, nextGrow, blend);
    }
    // The offset is turned by the rest rotation, so a state's axis is in the object's own resting
    // frame: resting a quarter turn about z, an object bobbing along y moves along its parent's x.
    transform().SetLocalPosition(restPosition_ + restRotation_ * offset);
    transform().SetLocalRotation(restRotation_ * turn);
    transform().SetLocalScale(restScale_ * grow);
}

// The motion of a state `time` seconds in, as an offset, a turn and a growth of the rest pose.
void Animator::Pose(int state, float time, Vector3& offset, Quaternion& turn, float& grow) const {
    const AnimatorState& s = states[state];
    offset = Vec3::zero;
    turn = kIdentityRotation;
    grow = 1;
    // One full swing takes 1 / frequency seconds: at frequency 2 the wave peaks at 0.125 s.
    float wave = std::sin(2 * Mathf::PI * s.frequency * time);
    // Normalizing a zero axis would divide by zero, so one too short falls back to up.
    Vector3 axis = glm::length(s.axis) > 1e-6f ? glm::normalize(s.axis) : Vec3::up;
    switch (s.motion) {
        case AnimatorMotion::None:
            break;
        case AnimatorMotion::Bob:
            offset = axis * (s.amount * wave);
            break;
        case AnimatorMotion::Spin:
            // The amount is in degrees a second; 90 for 5 s is 450, wrapped to 90.
            turn = AngleAxis(std::fmod(s.amount * time, 360.0f), axis);
            break;
        case AnimatorMotion::Pulse:
            grow = 1 + s.amount * wave;
            break;
        case AnimatorMotion::Tilt:
            turn = AngleAxis(s.amount, axis);
            break;
        case AnimatorMotion::Open:
            grow = EaseOutBack(s.duration > 0 ? time / s.duration : 1, s.amount);
            break;
        case AnimatorMotion::Close:
            // Open's curve run backwards, from full size to 0; an overshoot makes it swell briefly
            // before it shrinks. With no duration it is closed at once.
            grow = EaseOutBack(s.duration > 0 ? 1 - time / s.duration : 0, s.amount);
            break;
    }
}

namespace {
// Nothing reads this object; it is here for what its constructor does during static
// initialisation.
const ComponentType<Animator> registration(AnimTypes(), "Animator");
}  // namespace

}  // namespace engine
