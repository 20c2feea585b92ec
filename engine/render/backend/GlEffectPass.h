#pragma once
// The renderer's pass over what is drawn as soft quads and ribbons built on the CPU each frame:
// blob shadows on the ground, trails and particles. Every camera's geometry goes up in one
// buffer; shadows are drawn right after the opaque shapes, and each trail and particle system
// is handed back as a see-through item to be drawn in its turn, back to front. Internal to
// engine/render.

#include "engine/render/art/PrimitiveMeshes.h"
#include "engine/render/backend/GlFrame.h"
#include "engine/render/backend/GlRenderer.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class BlobShadow;
class ParticleSystem;
class TrailRenderer;
}  // namespace engine

namespace engine::gl {

class EffectPass {
public:
    EffectPass() = default;
    ~EffectPass();
    EffectPass(const EffectPass&) = delete;
    EffectPass& operator=(const EffectPass&) = delete;

    bool Initialize(std::string& error);

    // One camera: builds and uploads the shadows, and every trail and particle system,
    // appending each of the latter to `transparent`.
    void Gather(const FrameView& view, const Frustum& frustum,
                std::vector<TransparentItem>& transparent);
    void DrawShadows(RenderStats& stats);
    void DrawRange(int range, RenderStats& stats);

private:
    struct Vertex {
        Vector3 position;
        Vector2 corner;
        Color32 color;
    };
    struct Range {
        int first = 0;
        int count = 0;
        float solidInside = 0;  // see the effect shader
        bool additive = false;
        bool fadeInFog = false;
    };

    void SetFrameUniforms(const FrameView& view);
    void AddShadow(const BlobShadow& shadow, const Frustum& frustum);
    void AddTrail(const TrailRenderer& trail, const FrameView& view, float now);
    void AddParticles(const ParticleSystem& system, const FrameView& view);
    void AddQuad(const Vector3& centre, const Vector3& halfRight, const Vector3& halfUp,
                 Color32 color);
    int CloseRange(int first, float solidInside, bool additive, bool fadeInFog);
    void Draw(const Range& range, RenderStats& stats);

    unsigned program_ = 0;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    size_t capacity_ = 0;  // vertices the buffer holds
    int shadowRange_ = -1;
    // Reused from frame to frame, so that drawing allocates nothing once warmed up.
    std::vector<Vertex> vertices_;
    std::vector<Range> ranges_;
    std::vector<Vector3> trailSides_;
    std::vector<std::pair<float, int>> particleOrder_;
    struct Uniforms {
        int viewProjection, cameraPosition, fogStart, fogInverseRange, fogColor, solidInside,
            fadeInFog;
    } u_{};
};

}  // namespace engine::gl
