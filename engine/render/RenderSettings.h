#pragma once
// The look of a scene: its sky, sun, ambient light and fog, read from the scene file's
// "settings" object (keys in docs/rendering.md). A key that is missing keeps its default.

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

struct RenderSettings {
    // Sky gradient behind Skybox cameras: horizon colour at and below the horizon, blending to
    // the top colour straight up.
    Color skyTopColor{0.18f, 0.50f, 0.85f, 1};
    Color skyHorizonColor{0.78f, 0.90f, 0.98f, 1};
    // The direction the sunlight travels (from the sun toward the ground); need not be unit.
    Vector3 sunDirection{0.35f, -0.8f, 0.5f};
    Color sunColor{1.0f, 0.95f, 0.85f, 1};
    float sunIntensity = 0.85f;
    // Soft light from all around: faces turned up get the sky colour, faces turned down the
    // ground colour, and those between a blend.
    Color ambientSkyColor{0.45f, 0.52f, 0.62f, 1};
    Color ambientGroundColor{0.26f, 0.24f, 0.22f, 1};
    // Linear distance fog: none up to fogStart metres from the camera, all fog from fogEnd on.
    bool fog = true;
    Color fogColor{0.78f, 0.90f, 0.98f, 1};
    float fogStart = 80.0f;
    float fogEnd = 600.0f;

    // The defaults overlaid with the keys found in a scene's settings. A value of the wrong kind
    // (or a zero sun direction, or fogEnd not beyond fogStart) is an error line naming the scene
    // and the key, and that setting keeps its default.
    static RenderSettings FromSceneSettings(const Json& settings, const std::string& sceneName);
};

}  // namespace engine
