#pragma once
// Smooth noise: values that change gently and without repeats as their input moves, for things
// that should wobble rather than jitter (a bird's speed, a flicker).

namespace engine::Mathf {

// Two-dimensional gradient noise in 0..1: 0.5 at every whole-numbered point, drifting smoothly
// between them, the same for the same input in every run.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
