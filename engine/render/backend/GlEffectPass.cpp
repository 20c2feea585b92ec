/*
 * Draws blob shadows, trails and particles out of one vertex buffer that is rebuilt for each
 * camera. Gather turns every effect into plain triangles, closes a range of vertices for the
 * shadows together and one for each trail and particle system, and uploads the lot. Trails and
 * systems with something to draw are also handed to the caller's transparent list with their
 * distance and range index; DrawRange later draws such an index, while DrawShadows draws the
 * shadows' range. Initialize must have succeeded first, and a range index holds only until the
 * next Gather.
 */
#include "engine/render/backend/GlEffectPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/backend/GlShaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine::gl {

namespace {

// How far shadows float above what they lie on; the depth offset does the rest.
constexpr float kShadowLift = 0.03f;
// One value for each kind of effect. CloseRange keeps it in the range and Draw sets it as a
// uniform, which lets all three kinds share one program.
constexpr float kShadowSolidInside = 0.3f;
constexpr float kTrailSolidInside = 0.55f;
constexpr float kParticleSolidInside = 0.0f;

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Two directions across a surface with this normal.
void SurfaceAxes(const Vector3& normal, Vector3& across, Vector3& along) {
    // The helper must not run along the normal, since the cross product would then be zero and
    // could not be normalised. A normal within about 26 degrees of the z axis takes the right
    // vector instead.
    Vector3 helper = std::abs(normal.z) < 0.9f ? Vec3::forward : Vec3::right;
    across = glm::normalize(glm::cross(normal, helper));
    // Two unit vectors at right angles give a unit vector, so this needs no normalising as long as
    // the normal itself has length 1.
    along = glm::cross(across, normal);
}

}  // namespace

EffectPass::~EffectPass() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

// Returns false before any buffer is made if the program does not build, with the reason left to
// BuildProgram to put in `error`.
bool EffectPass::Initialize(std::string& error) {
    program_ = BuildProgram(kEffectVertexShader, kEffectFragmentShader, "Effect", error);
    if (!program_) return false;
    auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    // Filled by position: the order here must follow the order in which the fields are declared.
    u_ = {at("uViewProjection"), at("uCameraPosition"), at("uFogStart"), at("uFogInverseRange"),
          at("uFogColor"),       at("uSolidInside"),    at("uFadeInFog")};
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales each colour byte to the range 0 to 1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(Vertex, color)));
    return true;
}

// --- One camera ---

void EffectPass::Gather(const FrameView& view, const Frustum& frustum,
                        std::vector<TransparentItem>& transparent) {
    vertices_.clear();
    ranges_.clear();
    for (const BlobShadow* shadow : BlobShadow::allShadows())
        AddShadow(*shadow, frustum);
    // Shadows are added first, so their range starts at vertex 0 and one draw call covers them
    // all. The range is closed even when no shadow was added, and then has a count of 0.
    shadowRange_ = CloseRange(0, kShadowSolidInside, false, true);

    float now = Time::time();
    auto addItem = [&](const Vector3& where, int range) {
        // A trail of fewer than two points or a system without particles leaves an empty range,
        // which would only cost a place in the sorting.
        if (ranges_[range].count == 0) return;
        Vector3 offset = where - view.cameraPosition;
        // The squared distance sorts the same as the distance and spares a square root: an offset
        // of (3, 0, 4) gives 25. One point, the transform's position, stands for the whole effect.
        transparent.push_back({glm::dot(offset, offset), TransparentItem::Kind::Effect, range});
    };
    for (const TrailRenderer* trail : TrailRenderer::allTrails()) {
        int first = static_cast<int>(vertices_.size());
        AddTrail(*trail, view, now);
        addItem(trail->transform().position(), CloseRange(first, kTrailSolidInside, false, false));
    }
    for (const ParticleSystem* system : ParticleSystem::allSystems()) {
        int first = static_cast<int>(vertices_.size());
        AddParticles(*system, view);
        bool additive = system->blendMode == ParticleBlend::Additive;
        addItem(system->transform().position(),
                CloseRange(first, kParticleSolidInside, additive, additive));
    }

    // Uniforms stay with the program, so the camera's values are set once here and Draw adds only
    // those that differ by range. This camera's ranges must be drawn before the next Gather
    // replaces both the uniforms and the vertices.
    glUseProgram(program_);
    SetFrameUniforms(view);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Passing no data only reserves room, at least 1024 vertices: 300 vertices reserve 1024, 600
    // reserve 1200.
    if (vertices_.size() > capacity_) {
        capacity_ = std::max<size_t>(vertices_.size() * 2, 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    if (!vertices_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                        vertices_.data());
}

// The offset is switched off again at the end, so that it does not shift the depth of whatever is
// drawn next.
void EffectPass::DrawShadows(RenderStats& stats) {
    if (shadowRange_ < 0 || ranges_[shadowRange_].count == 0) return;
    // Lifted a little and pulled toward the camera in depth, so that a shadow never fights the
    // ground it lies on; still hidden by whatever stands in front of it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    Draw(ranges_[shadowRange_], stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void EffectPass::DrawRange(int range, RenderStats& stats) {
    Draw(ranges_[range], stats);
}

// --- Building the geometry ---

void EffectPass::SetFrameUniforms(const FrameView& view) {
    const RenderSettings& look = *view.look;
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(u_.cameraPosition, 1, glm::value_ptr(view.cameraPosition));
    glUniform3f(u_.fogColor, look.fogColor.r, look.fogColor.g, look.fogColor.b);
    glUniform1f(u_.fogStart, look.fogStart);
    bool fogOn = look.fog && look.fogEnd > look.fogStart;
    glUniform1f(u_.fogInverseRange, fogOn ? 1.0f / (look.fogEnd - look.fogStart) : 0.0f);
}

// Lays a black square on the ground under the object, with the opacity as its alpha. Nothing is
// added without ground, or when the opacity or radius is zero or less.
void EffectPass::AddShadow(const BlobShadow& shadow, const Frustum& frustum) {
    float opacity = shadow.currentOpacity();
    if (!shadow.hasGround() || opacity <= 0) return;
    float radius = shadow.currentRadius();
    const GroundHit& ground = shadow.ground();
    Vector3 centre = ground.point + ground.normal * kShadowLift;
    // The square's corners lie at the radius times the square root of two, about 1.41421, rounded
    // up here. A radius of 2 puts them at 2.8284 and tests 2.8286.
    if (radius <= 0 || !frustum.Touches(centre, radius * 1.4143f)) return;
    Vector3 across, along;
    SurfaceAxes(ground.normal, across, along);
    AddQuad(centre, across * radius, along * radius, Color32::From(Color{0, 0, 0, opacity}));
}

// Builds a ribbon that turns its flat side to the camera, in two passes, because each quad needs
// the finished half-widths at both of its ends. Points that start a ribbon split the trail: with
// five points and the fourth starting a new one, quads join 1-2, 2-3 and 4-5.
void EffectPass::AddTrail(const TrailRenderer& trail, const FrameView& view, float now) {
    int count = trail.pointCount();
    if (count < 2) return;
    trailSides_.resize(static_cast<size_t>(count));
    // Each point's half-width across the ribbon, square to its run and to the view.
    for (int i = 0; i < count; ++i) {
        const auto& here = trail.point(i);
        bool joinedBefore = i > 0 && !here.startsRibbon;
        bool joinedAfter = i + 1 < count && !trail.point(i + 1).startsRibbon;
        // A point inside a ribbon takes its direction from both neighbours, and the quads before
        // and after it use the same side vector, so they meet without a gap. An end point has only
        // one neighbour and puts itself in place of the other.
        Vector3 from = joinedBefore ? trail.point(i - 1).position : here.position;
        Vector3 to = joinedAfter ? trail.point(i + 1).position : here.position;
        Vector3 side = glm::cross(to - from, view.cameraPosition - here.position);
        float length = glm::length(side);
        float halfWidth = trail.WidthAt(trail.AgeFraction(here, now)) * 0.5f;
        // The cross product vanishes when the points coincide or the run heads straight for the
        // camera. The ribbon then narrows to nothing there instead of dividing by zero.
        trailSides_[i] = length > 1e-6f ? side / length * halfWidth : Vec3::zero;
    }
    for (int i = 0; i + 1 < count; ++i) {
        const auto& a = trail.point(i);
        const auto& b = trail.point(i + 1);
        if (b.startsRibbon) continue;
        Color32 colorA = Color32::From(trail.ColorAt(trail.AgeFraction(a, now)));
        Color32 colorB = Color32::From(trail.ColorAt(trail.AgeFraction(b, now)));
        const Vector3 &sideA = trailSides_[i], &sideB = trailSides_[i + 1];
        // The second corner value runs from -1 to 1 across the ribbon, and the first stays 0 so
        // that nothing varies along its length.
        Vertex corners[4] = {{a.position - sideA, {0, -1}, colorA},
                             {a.position + sideA, {0, 1}, colorA},
                             {b.position + sideB, {0, 1}, colorB},
                             {b.position - sideB, {0, -1}, colorB}};
        for (int corner : {0, 1, 2, 0, 2, 3})
            vertices_.push_back(corners[corner]);
    }
}

void EffectPass::AddParticles(const ParticleSystem& system, const FrameView& view) {
    const auto& particles = system.particles();
    if (particles.empty()) return;
    bool local = system.simulationSpace == ParticleSpace::Local;
    // Positions in local space follow the transform; the others are already in world space, so the
    // identity leaves them as they are.
    glm::mat4 model = local ? system.transform().localToWorldMatrix() : glm::mat4(1.0f);
    // See-through particles are drawn from the farthest; glowing ones add up in any order.
    particleOrder_.clear();
    for (int i = 0; i < static_cast<int>(particles.size()); ++i) {
        Vector3 world = Vector3(model * glm::vec4(particles[i].position, 1.0f));
        Vector3 offset = world - view.cameraPosition;
        particleOrder_.push_back({glm::dot(offset, offset), i});
    }
    if (system.blendMode == ParticleBlend::Alpha)
        std::sort(particleOrder_.begin(), particleOrder_.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, index] : particleOrder_) {
        (void)distance;
        const auto& particle = particles[index];
        // Only the position goes through the matrix. The size is used just as SizeOf gives it, and
        // a particle with no size adds no vertices.
        float half = system.SizeOf(particle) * 0.5f;
        if (half <= 0) continue;
        Vector3 world = Vector3(model * glm::vec4(particle.position, 1.0f));
        // The camera's own right and up vectors span the quad, which keeps it parallel to the
        // view.
        AddQuad(world, view.cameraRight * half, view.cameraUp * half,
                Color32::From(system.ColorOf(particle)));
    }
}

void EffectPass::AddQuad(const Vector3& centre, const Vector3& halfRight, const Vector3& halfUp,
                         Color32 color) {
    // The two vectors are half the sides, so a half-length of 2 makes a quad 4 wide. The corner
    // values from -1 to 1 give the place within it, with 0 at the centre.
    Vertex corners[4] = {{centre - halfRight - halfUp, {-1, -1}, color},
                         {centre + halfRight - halfUp, {1, -1}, color},
                         {centre + halfRight + halfUp, {1, 1}, color},
                         {centre - halfRight + halfUp, {-1, 1}, color}};
    for (int corner : {0, 1, 2, 0, 2, 3})
        vertices_.push_back(corners[corner]);
}

// Ends the run of vertices that began at `first`, which the caller reads from the list's size
// before adding any: a first of 12 and 30 vertices now make a count of 18. Returns the new range's
// index, even for an empty run.
int EffectPass::CloseRange(int first, float solidInside, bool additive, bool fadeInFog) {
    Range range;
    range.first = first;
    range.count = static_cast<int>(vertices_.size()) - first;
    range.solidInside = solidInside;
    range.additive = additive;
    range.fadeInFog = fadeInFog;
    ranges_.push_back(range);
    return static_cast<int>(ranges_.size()) - 1;
}

void EffectPass::Draw(const Range& range, RenderStats& stats) {
    if (range.count == 0) return;
    glUseProgram(program_);
    glBindVertexArray(vertexArray_);
    glUniform1f(u_.solidInside, range.solidInside);
    glUniform1f(u_.fadeInFog, range.fadeInFog ? 1.0f : 0.0f);
    // With 1 in the framebuffer and a source alpha of 0.3, the additive case keeps 0 + 1 = 1 and
    // the other gives 0.3 + 0.7 = 1.
    glEnable(GL_BLEND);
    // The framebuffer's alpha stays opaque either way.
    if (range.additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, see-through pieces that overlap do not cut holes in each other.
    // Blending stays on and depth writes stay off after the call, so an opaque pass that follows
    // must set both, as BirdPass::Draw does.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // quads and ribbons show from both sides
    glDrawArrays(GL_TRIANGLES, range.first, range.count);
    glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
}

}  // namespace engine::gl
