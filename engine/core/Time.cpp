/*
 * Advances the engine's clocks once per frame and hands out game time in fixed steps. BeginFrame
 * adds the scaled frame time to an accumulator, and TakeFixedStep draws one step at a time from it
 * until too little is left. What remains carries over to the next frame. The static Time functions
 * forward to the running engine's clock, so between EnterFixedStep and LeaveFixedStep they report
 * the fixed time and step.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {
// Game time is summed in doubles; this keeps 60 steps of 1/60 s from falling a hair short of 1 s.
constexpr double kStepTolerance = 1e-7;
// Lower bound for the fixed step; at scale 1, a frame of 1/3 s then costs at most about 3,333
// steps.
constexpr float kShortestFixedStep = 0.0001f;
}  // namespace

void Clock::BeginFrame(double realSeconds) {
    ++frameCount_;
    realSeconds = std::max(0.0, realSeconds);
    realtime_ += realSeconds;
    // With the default cap of 1/3 s and a scale of 2, a frame of 0.5 s adds 0.5 to real time,
    // 0.333 to unscaled time and 0.667 to game time.
    double unscaled = std::min(realSeconds, static_cast<double>(maximumDeltaTime_));
    unscaledDeltaTime_ = static_cast<float>(unscaled);
    unscaledTime_ += unscaled;
    double scaled = unscaled * timeScale_;
    deltaTime_ = static_cast<float>(scaled);
    time_ += scaled;
    accumulator_ += scaled;
}

bool Clock::TakeFixedStep() {
    if (timeScale_ <= 0.0f || fixedDeltaTime_ <= 0.0f) return false;
    // With steps of 0.02 s, a frame of 0.05 s pays for two and leaves about 0.01. The tolerance
    // may take the accumulator a hair below zero, which the next frame makes up.
    if (accumulator_ + kStepTolerance < fixedDeltaTime_) return false;
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    return true;
}

void Clock::LeaveFixedStep() {
    inFixedStep_ = false;
}

void Clock::SetTimeScale(float scale) {
    // Must come before the range check: comparisons with NaN are false, so it would pass both the
    // check and the clamp and end up in the scale.
    if (std::isnan(scale)) {
        Log::Error("Time scale: not a number; it stays " + std::to_string(timeScale_) + ".");
        return;
    }
    if (scale < 0 || scale > kMaxTimeScale)
        Log::Error(fmt::format("Time scale {} is outside 0 to {}; clamped.", scale, kMaxTimeScale));
    timeScale_ = std::clamp(scale, 0.0f, kMaxTimeScale);
}

void Clock::SetFixedDeltaTime(float seconds) {
    // A step of no length (or of none at all) would let one frame take steps without end.
    if (!std::isfinite(seconds)) {
        Log::Error(fmt::format("Fixed time step {} is not a length of time; it stays {}.", seconds,
                               fixedDeltaTime_));
        return;
    }
    // Zero and negative lengths are raised to the shortest step without an error line.
    fixedDeltaTime_ = std::max(seconds, kShortestFixedStep);
}

static Clock& CurrentClock() {
    return Engine::Current().clock();
}

float Time::time() {
    return static_cast<float>(CurrentClock().time());
}
float Time::deltaTime() {
    return CurrentClock().deltaTime();
}
float Time::unscaledDeltaTime() {
    return CurrentClock().unscaledDeltaTime();
}
float Time::unscaledTime() {
    return static_cast<float>(CurrentClock().unscaledTime());
}
float Time::fixedDeltaTime() {
    return CurrentClock().fixedDeltaTime();
}
float Time::timeScale() {
    return CurrentClock().timeScale();
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(CurrentClock().realtimeSinceStartup());
}
float Time::maximumDeltaTime() {
    return CurrentClock().maximumDeltaTime();
}
int64_t Time::frameCount() {
    return CurrentClock().frameCount();
}
void Time::SetTimeScale(float scale) {
    CurrentClock().SetTimeScale(scale);
}
void Time::SetFixedDeltaTime(float seconds) {
    CurrentClock().SetFixedDeltaTime(seconds);
}

}  // namespace engine
