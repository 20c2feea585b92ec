/*
 * Draws the birds that one camera sees as instances of a single small mesh. Draw collects a
 * matrix, a colour and a wing angle for each bird that passes the frustum test, uploads them and
 * issues one instanced call, and the vertex shader poses, lights and fogs the corners. Build runs
 * from inside Draw once a bird is in view, and stores the triangles from Model in a buffer that is
 * not written again. The instance list and its buffer are refilled on each call, so nothing about
 * a bird carries over between cameras.
 */
#include "engine/render/backend/GlBirdPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/BirdRenderer.h"
#include "engine/render/backend/GlShaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine::gl {

namespace {

// A wing vertex turns about the bird's length (z) by its side times the flap, so both tips rise
// together; its normal turns with it, and is taken on the side the camera sees (the wings are
// one face thick and drawn from both sides). Lit and fogged at the corners as the shapes are.
const char* const kBirdVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aSide;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iFlap;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogInverseRange;
out vec4 vColor;
void main() {
    float angle = aSide * iFlap;
    float c = cos(angle), s = sin(angle);
    mat3 turn = mat3(c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0);
    vec4 world = iModel * vec4(turn * aPosition, 1.0);
    vec3 normal = normalize(mat3(iModel) * (turn * aNormal));
    if (dot(normal, uCameraPosition - world.xyz) < 0.0) normal = -normal;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
    float sun = max(dot(normal, -uSunDirection), 0.0);
    vec3 lit = iColor.rgb * (ambient + uSunLight * sun);
    float fog = clamp((length(world.xyz - uCameraPosition) - uFogStart) * uFogInverseRange,
                      0.0, 1.0);
    vColor = vec4(mix(lit, uFogColor, fog), 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* const kBirdFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// While a buffer is bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as
// a byte offset into that buffer, hence the cast from a number.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

void SetColor3(GLint location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

// A thin part, one face drawn from both sides.
void AddFlat(std::vector<BirdPass::Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c,
             float side) {
    // The corners must not lie on one line: the cross product would be zero and could not be
    // normalised.
    glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    out.push_back({a, normal, side});
    out.push_back({b, normal, side});
    out.push_back({c, normal, side});
}

// One face of a closed part, wound so that its normal points away from `inside`.
void AddOutward(std::vector<BirdPass::Vertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c,
                glm::vec3 inside) {
    glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    // The way from `inside` to the middle of the face tells which side is out. Swapping two
    // corners reverses the winding, so the normal is negated to go on matching it.
    if (glm::dot(normal, (a + b + c) / 3.0f - inside) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    // Side 0 makes the shader's angle 0 whatever the flap, so the body stays still while the wings
    // beat.
    out.push_back({a, normal, 0});
    out.push_back({b, normal, 0});
    out.push_back({c, normal, 0});
}

}  // namespace

// Builds 13 triangles, 39 vertices without indices: eight for the body, one for the tail and two
// for each wing. The span is 1, so scaling by a bird's wingspan gives its size directly.
std::vector<BirdPass::Vertex> BirdPass::Model() {
    std::vector<Vertex> model;
    // The body: a slender double pyramid from the beak to the tail's root.
    const glm::vec3 nose{0, 0.02f, 0.34f}, rear{0, 0, -0.22f};
    const glm::vec3 ring[4] = {{0.05f, 0, 0}, {0, 0.055f, 0}, {-0.05f, 0, 0}, {0, -0.045f, 0}};
    const glm::vec3 inside{0, 0, 0.02f};
    for (int i = 0; i < 4; ++i) {
        AddOutward(model, nose, ring[i], ring[(i + 1) % 4], inside);
        // Seen from the rear the same ring order runs the other way round. For i = 0 the nose face
        // already points outward, while this one comes out pointing inward and is turned by
        // AddOutward.
        AddOutward(model, rear, ring[i], ring[(i + 1) % 4], inside);
    }
    // The tail: a fan behind the body.
    AddFlat(model, {0, 0, -0.18f}, {0.09f, 0, -0.36f}, {-0.09f, 0, -0.36f}, 0);
    // The wings: from the shoulder out to a swept tip, each beating on its own side.
    for (float side : {-1.0f, 1.0f}) {
        glm::vec3 leading{side * 0.03f, 0.01f, 0.1f}, trailing{side * 0.03f, 0.01f, -0.06f};
        // The tip is the farthest point from the origin, about 0.51 away, and turning about z
        // keeps that distance. Draw's culling radius of 0.6 relies on it, so a longer wing needs a
        // larger radius there.
        glm::vec3 tip{side * 0.5f, 0.02f, -0.12f}, elbow{side * 0.24f, 0.02f, 0.08f};
        AddFlat(model, leading, elbow, trailing, side);
        AddFlat(model, elbow, tip, trailing, side);
    }
    return model;
}

// GL ignores the name 0 in these calls, so a pass that never built anything can be destroyed too.
// The context must still be current.
BirdPass::~BirdPass() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteProgram(program_);
}

// Compiles the program and records the vertex layout. On failure it sets failed_, which makes Draw
// return early from then on, so the error is logged once and not every frame.
bool BirdPass::Build() {
    std::string error;
    program_ = BuildProgram(kBirdVertexShader, kBirdFragmentShader, "Bird", error);
    if (!program_) {
        Log::Error("Birds are left out: " + error);
        failed_ = true;
        return false;
    }
    // A name the linked program does not use gives -1, and GL ignores a glUniform call to that
    // location.
    auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
    uViewProjection_ = at("uViewProjection");
    uCameraPosition_ = at("uCameraPosition");
    uSunDirection_ = at("uSunDirection");
    uSunLight_ = at("uSunLight");
    uAmbientSky_ = at("uAmbientSky");
    uAmbientGround_ = at("uAmbientGround");
    uFogColor_ = at("uFogColor");
    uFogStart_ = at("uFogStart");
    uFogInverseRange_ = at("uFogInverseRange");

    std::vector<Vertex> model = Model();
    vertexCount_ = static_cast<int>(model.size());
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The attribute calls below store the buffer bound at that moment in the vertex array.
    // Attributes 0 to 2 must therefore be set before instanceBuffer_ is bound, and 3 to 8 after
    // it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(model.size() * sizeof(Vertex)),
                 model.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, side)));
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei instanceStride = sizeof(Instance);
    // A mat4 attribute takes four locations, one per column, here 3 to 6. The divisor of 1 moves
    // each on once per bird instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
                              Offset(offsetof(Instance, model) + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(3 + column, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          Offset(offsetof(Instance, color)));
    glVertexAttribDivisor(7, 1);
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, instanceStride,
                          Offset(offsetof(Instance, flap)));
    glVertexAttribDivisor(8, 1);
    glBindVertexArray(0);
    return true;
}

void BirdPass::Draw(const FrameView& view, const Frustum& frustum, RenderStats& stats) {
    const std::vector<BirdRenderer*>& birds = BirdRenderer::allBirds();
    // failed_ is tested here because program_ is also 0 after a failed build, and the check
    // further down would try to build again.
    if (birds.empty() || failed_) return;
    double now = Time::time();
    instances_.clear();
    for (const BirdRenderer* bird : birds) {
        glm::mat4 model = bird->transform().localToWorldMatrix() *
                          glm::scale(glm::mat4(1.0f), glm::vec3(bird->wingspan));
        Vector3 centre = Vector3(model[3]);
        // The model's origin, its fourth matrix column, is the centre of the sphere tested. With a
        // wingspan of 2 and an unscaled transform the radius is 1.2, while a wing tip reaches
        // about 1.03.
        if (!frustum.Touches(centre, 0.6f * MaxScale(model))) continue;
        const Color& c = bird->color;
        // The shader's sine and cosine take radians. At 30 degrees, about 0.52, the right tip at x
        // 0.5 rises to about y 0.27, and so does the left one, whose side and x are both negative.
        instances_.push_back({model, {c.r, c.g, c.b, 1}, bird->FlapAngle(now) * Mathf::Deg2Rad});
    }
    if (instances_.empty()) return;
    // Placed after the culling, so that birds out of view do not cause a build.
    if (!program_ && !Build()) return;

    glUseProgram(program_);
    const RenderSettings& look = *view.look;
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3fv(uCameraPosition_, 1, glm::value_ptr(view.cameraPosition));
    Vector3 sunDirection = glm::normalize(look.sunDirection);
    glUniform3fv(uSunDirection_, 1, glm::value_ptr(sunDirection));
    glUniform3f(uSunLight_, look.sunColor.r * look.sunIntensity,
                look.sunColor.g * look.sunIntensity, look.sunColor.b * look.sunIntensity);
    SetColor3(uAmbientSky_, look.ambientSkyColor);
    SetColor3(uAmbientGround_, look.ambientGroundColor);
    SetColor3(uFogColor_, look.fogColor);
    glUniform1f(uFogStart_, look.fogStart);
    // Requiring the end to lie beyond the start keeps the division from zero. A start of 20 and an
    // end of 120 give 0.01, so at distance 70 the fog is 0.5; an inverse range of 0 gives no fog
    // at any distance.
    bool fogOn = look.fog && look.fogEnd > look.fogStart;
    glUniform1f(uFogInverseRange_, fogOn ? 1.0f / (look.fogEnd - look.fogStart) : 0.0f);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Room for twice the need, and at least 64, spares a new allocation each time a few birds more
    // appear: 20 birds reserve 64 places, 100 reserve 200. The capacity never shrinks.
    if (instances_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max<size_t>(instances_.size() * 2, 64);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                    instances_.data());
    glBindVertexArray(vertexArray_);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The wings and tail are single faces that must show from above and below. Culling is switched
    // on again after the call, as later drawing may count on it.
    glDisable(GL_CULL_FACE);
    glDrawArraysInstanced(GL_TRIANGLES, 0, vertexCount_, static_cast<GLsizei>(instances_.size()));
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.shapes += static_cast<int>(instances_.size());
    stats.meshVertices += vertexCount_ * static_cast<int>(instances_.size());
}

}  // namespace engine::gl
