#pragma once
// Game time and real time. The clock advances once per frame; game time is real time scaled by
// the time scale, and stands still while the time scale is 0.

#include <cstdint>

namespace engine {

class Clock {
public:
    // Game time runs at most this many times faster than real time: each frame pays for its
    // game time in fixed steps, so a larger scale would make a frame take ever longer.
    static constexpr float kMaxTimeScale = 100;

    // Step 1 of a frame: real seconds since the last frame (capped at maximumDeltaTime for
    // game time; real time always advances by the whole amount).
    void BeginFrame(double realSeconds);
    // The physics steps this frame's game time pays for, taken from the accumulator.
    bool TakeFixedStep();
    void EnterFixedStep() { inFixedStep_ = true; }
    void LeaveFixedStep();

    int64_t frameCount() const { return frameCount_; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    double fixedTime() const { return fixedTime_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    bool inFixedStep() const { return inFixedStep_; }

    // From 0 (game time stands still) to kMaxTimeScale; a value outside is an error and is
    // clamped, and one that is not a number is an error and leaves the scale as it was.
    void SetTimeScale(float scale);
    void SetFixedDeltaTime(float seconds);
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

private:
    int64_t frameCount_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    bool inFixedStep_ = false;
};

// The running engine's clock, as the game reads it.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static float realtimeSinceStartup();
    static float maximumDeltaTime();
    static int64_t frameCount();
    static void SetTimeScale(float scale);
    static void SetFixedDeltaTime(float seconds);
};

}  // namespace engine
