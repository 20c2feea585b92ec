#pragma once
// The renderer's pass over BirdRenderers: one small bird model, drawn instanced for every bird
// in view in a single draw call, its wings turned on the GPU by each bird's point of the beat.
// Built the first time a frame has birds to draw, so a scene without birds holds nothing of it.
// Internal to engine/render.

#include "engine/render/backend/GlFrame.h"
#include "engine/render/backend/GlRenderer.h"

#include <string>
#include <vector>

namespace engine::gl {

class BirdPass {
public:
    BirdPass() = default;
    ~BirdPass();
    BirdPass(const BirdPass&) = delete;
    BirdPass& operator=(const BirdPass&) = delete;

    // One camera: the birds in view, drawn opaque into the depth buffer.
    void Draw(const FrameView& view, const Frustum& frustum, RenderStats& stats);

    bool built() const { return program_ != 0; }

    // The model's triangles, wing tip to wing tip 1 along x, for the tests: a vertex's side is
    // -1 on the left wing, +1 on the right one and 0 on the body.
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
        float side;
    };
    static std::vector<Vertex> Model();

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 color;
        float flap;  // radians above level
    };

    bool Build();

    unsigned program_ = 0;
    bool failed_ = false;  // did not build: birds are left out (said once)
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned instanceBuffer_ = 0;
    int vertexCount_ = 0;
    size_t instanceCapacity_ = 0;
    int uViewProjection_ = -1, uCameraPosition_ = -1, uSunDirection_ = -1, uSunLight_ = -1,
        uAmbientSky_ = -1, uAmbientGround_ = -1, uFogColor_ = -1, uFogStart_ = -1,
        uFogInverseRange_ = -1;
    std::vector<Instance> instances_;  // reused from frame to frame
};

}  // namespace engine::gl
