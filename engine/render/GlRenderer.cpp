/*
 * Draws the scene's mesh shapes from each camera into the default framebuffer with OpenGL.
 * Initialize builds the programs and one shared vertex buffer into Gl, and until it succeeds
 * Render draws nothing. Render sorts the cameras by depth, and DrawCamera then takes each one
 * through clear, sky, frame uniforms, opaque shapes and transparent shapes, in that order. The
 * steps lean on GL state that earlier ones leave behind, such as the bound vertex array, the
 * program in use and the winding cached in Gl, so moving a step means checking what it relies on.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GlShaders.h"
#include "engine/render/MeshRenderer.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// BuildPrograms fills this by position, so the order of the fields has to match the order of the
// names there.
struct MeshUniforms {
    GLint model, normalMatrix, viewProjection, color, emissive, cameraPosition;
    GLint sunDirection, sunLight, ambientSky, ambientGround, fogColor, fogStart, fogInverseRange;
};

struct SkyUniforms {
    GLint clipToDirection, top, horizon;
};

// Where one shape's vertices lie in the shared buffer, counted in vertices and not in bytes.
struct ShapeRange {
    GLint first = 0;
    GLsizei count = 0;
};

// Keeps the model matrix worked out for culling, so drawing need not compute it again. The pointer
// is only good within the DrawTransparent call that stored it.
struct TransparentDraw {
    float distanceSquared;
    const MeshRenderer* renderer;
    glm::mat4 model;
};

// The six planes that bound a camera's view, each pointing inward.
class Frustum {
  public:
    // A point is in view when its clip coordinates satisfy -w <= x <= w, and likewise for y and z.
    // Written with the matrix rows, w + x >= 0 and w - x >= 0 are each a plane in world space,
    // which gives the six. Dividing by the normal's length makes plane distances world units, so
    // that Touches can compare them with a radius.
    void Set(const glm::mat4& viewProjection) {
        glm::vec4 rows[4];
        for (int i = 0; i < 4; ++i)
            rows[i] = glm::row(viewProjection, i);
        for (int axis = 0; axis < 3; ++axis) {
            planes_[axis * 2] = rows[3] + rows[axis];
            planes_[axis * 2 + 1] = rows[3] - rows[axis];
        }
        for (glm::vec4& plane : planes_)
            plane /= glm::length(glm::vec3(plane));
    }
    // Errs towards drawing: a sphere just off a corner of the view can pass all six tests while
    // being outside it, which costs a draw but loses no shape.
    bool Touches(const Vector3& centre, float radius) const {
        for (const glm::vec4& plane : planes_)
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
        return true;
    }

  private:
    std::array<glm::vec4, 6> planes_{};
};

// Every shape fits the unit cube around its origin, and so the sphere around that cube.
bool InView(const Frustum& frustum, const glm::mat4& model) {
    // Half the diagonal of a cube with sides of 1, sqrt(3) / 2. The longest of the matrix's axes
    // scales it, so a shape stretched to (1, 4, 1) is tested with a radius of about 3.46.
    constexpr float kUnitCubeRadius = 0.8660254f;
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                            glm::length(glm::vec3(model[2]))});
    return frustum.Touches(Vector3(model[3]), kUnitCubeRadius * scale);
}

void SetColor3(GLint location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

}  // namespace

// Owns the GL objects, so its destructor needs their context current. Names still 0 are ignored by
// GL, which lets Initialize drop a half-built one.
struct GlRenderer::Gl {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint meshProgram = 0;
    GLuint skyProgram = 0;
    MeshUniforms mesh{};
    SkyUniforms sky{};
    std::array<ShapeRange, kMeshShapeCount> shapes{};
    // Mirrors GL's winding state so that DrawShape can skip needless changes; whatever calls
    // glFrontFace has to update it as well.
    GLenum frontFace = GL_CW;
    Frustum frustum;  // the camera's being drawn
    // Reused from frame to frame, so that drawing allocates nothing once warmed up.
    std::vector<const Camera*> cameras;
    std::vector<TransparentDraw> transparent;

    ~Gl() {
        glDeleteProgram(meshProgram);
        glDeleteProgram(skyProgram);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
    }

    bool BuildPrograms(std::string& error);
    void UploadShapes();
};

struct GlRenderer::Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

// --- Setting up ---

GlRenderer::GlRenderer() = default;
// Defined here because unique_ptr needs the complete Gl to delete it, and the header only declares
// it.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Initialize(std::string& error) {
    // A second call keeps what was built. After a failure gl_ is still empty, so Initialize can be
    // tried again.
    if (gl_) return true;
    // Epoxy gives ten times the major version plus the minor, so 3.3 is 33, and 0 when no context
    // is current.
    int version = epoxy_gl_version();
    if (version == 0) {
        error = "No OpenGL context is current.";
        return false;
    }
    int needed = epoxy_is_desktop_gl() ? 33 : 30;
    if (version < needed) {
        error = "OpenGL " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                " is too old: the renderer needs 3.3 (or OpenGL ES 3.0).";
        return false;
    }
    auto gl = std::make_unique<Gl>();
    if (!gl->BuildPrograms(error)) return false;
    gl->UploadShapes();
    if (GLenum failure = glGetError(); failure != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(failure) + " while setting up the renderer.";
        return false;
    }
    // Handed over only once every step has succeeded, so a non-null gl_ means a renderer that is
    // ready to draw.
    gl_ = std::move(gl);
    return true;
}

bool GlRenderer::Gl::BuildPrograms(std::string& error) {
    meshProgram = gl::BuildProgram(gl::kMeshVertexShader, gl::kMeshFragmentShader, "Mesh", error);
    if (!meshProgram) return false;
    skyProgram = gl::BuildProgram(gl::kSkyVertexShader, gl::kSkyFragmentShader, "Sky", error);
    if (!skyProgram) return false;
    auto at = [this](const char* name) { return glGetUniformLocation(meshProgram, name); };
    mesh = {at("uModel"),          at("uNormalMatrix"),   at("uViewProjection"), at("uColor"),
            at("uEmissive"),       at("uCameraPosition"), at("uSunDirection"),   at("uSunLight"),
            at("uAmbientSky"),     at("uAmbientGround"),  at("uFogColor"),       at("uFogStart"),
            at("uFogInverseRange")};
    sky = {glGetUniformLocation(skyProgram, "uClipToDirection"),
           glGetUniformLocation(skyProgram, "uTop"), glGetUniformLocation(skyProgram, "uHorizon")};
    return true;
}

// Every shape goes into one buffer, so that one vertex array serves every draw.
void GlRenderer::Gl::UploadShapes() {
    std::vector<MeshVertex> vertices;
    for (int shape = 0; shape < kMeshShapeCount; ++shape) {
        std::vector<MeshVertex> built = BuildMeshShape(static_cast<MeshShape>(shape));
        // The range starts at the number of vertices gathered so far: after a first shape of 36
        // vertices, the second starts at 36. The index is the MeshShape's value, which DrawShape
        // looks up.
        shapes[shape] = {static_cast<GLint>(vertices.size()), static_cast<GLsizei>(built.size())};
        vertices.insert(vertices.end(), built.begin(), built.end());
    }
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    // Has to be bound before the attribute pointers are set, since each of them records the buffer
    // bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The stride is the whole MeshVertex, so its colour fields are stepped over; colour reaches
    // this program through uniforms.
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
}

void GlRenderer::SetFramebufferSize(int width, int height) {
    // A negative size becomes 0, and Render skips the frame while either side is 0.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

void GlRenderer::OnSceneLoaded(Scene& scene) {
    settings_ = RenderSettings::FromSceneSettings(scene.settings(), scene.name());
}

// --- The frame ---

void GlRenderer::Render() {
    // Reset before the early return, so that a skipped frame reports zeros and not the previous
    // frame's counts.
    stats_ = {};
    if (!gl_ || width_ == 0 || height_ == 0) return;
    // Bound once for all cameras. The sky reads no attributes but still needs a vertex array bound
    // in a core profile.
    glBindVertexArray(gl_->vertexArray);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's axes are left-handed, which turns outward faces clockwise on screen.
    gl_->frontFace = GL_CW;
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);

    // Cameras in depth order; among equal depths, the order they were enabled in is kept.
    auto& cameras = gl_->cameras;
    // A copy, so that sorting leaves the list of enabled cameras in its own order.
    cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // An insertion sort; the strict comparison never swaps equal depths, which is what keeps their
    // order. Depths 1, 0, 0 end with the second camera first, the third next and the first last.
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);

    // With no camera to clear it, the window would otherwise keep showing old or undefined pixels.
    if (cameras.empty()) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (const Camera* camera : cameras)
        DrawCamera(*camera);
    // The last camera's scissor would otherwise clip later clears and blits in this context.
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawCamera(const Camera& camera) {
    auto pixels = [](float fraction, int size) {
        return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * size));
    };
    Viewport viewport;
    viewport.x = pixels(camera.rect.x, width_);
    viewport.y = pixels(camera.rect.y, height_);
    // Both edges are rounded and then subtracted, so that neighbouring cameras share an edge with
    // no gap or overlap. In a window 5 pixels wide, halves meet at 3 and get 3 and 2 pixels;
    // rounding each width would give 3 twice. Clamping the far edge also cuts off a rect that runs
    // past the window.
    viewport.width = pixels(camera.rect.x + camera.rect.z, width_) - viewport.x;
    viewport.height = pixels(camera.rect.y + camera.rect.w, height_) - viewport.y;
    if (viewport.width <= 0 || viewport.height <= 0) return;
    ++stats_.cameras;

    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    Clear(camera, viewport);
    float aspect = static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
    glm::mat4 projection = camera.ProjectionMatrix(aspect);
    glm::mat4 view = camera.ViewMatrix();
    // Drawn before the shapes, because it ignores depth and would paint over them.
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(projection, view);

    Vector3 cameraPosition = camera.transform().position();
    glm::mat4 viewProjection = projection * view;
    gl_->frustum.Set(viewProjection);
    // Uniforms go to the program in use, and DrawSky may have left its own there.
    glUseProgram(gl_->meshProgram);
    SetFrameUniforms(viewProjection, cameraPosition);
    // DrawSky turns this off, so it is set again for every camera.
    glEnable(GL_DEPTH_TEST);
    DrawOpaque();
    DrawTransparent(cameraPosition);
}

void GlRenderer::Clear(const Camera& camera, const Viewport& viewport) {
    // Clears ignore the viewport; the scissor keeps them inside it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    // Clears obey the write masks, so a mask left off would leave old depth or colour behind.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::Depth:
            // Colour is left alone: the sky is about to cover the whole viewport, and a Depth
            // camera draws over what earlier cameras left.
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor: {
            const Color& background = camera.backgroundColor;
            glClearColor(background.r, background.g, background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Depth stays too, so shapes of earlier cameras can still hide this one's.
        case CameraClearFlags::Nothing:
            break;
    }
}

void GlRenderer::DrawSky(const glm::mat4& projection, const glm::mat4& view) {
    // Without the view's translation, the inverse turns a clip position into a direction from the
    // eye, so the sky does not shift as the camera moves.
    glm::mat4 rotationOnly = glm::mat4(glm::mat3(view));
    glm::mat4 clipToDirection = glm::inverse(projection * rotationOnly);
    glUseProgram(gl_->skyProgram);
    glUniformMatrix4fv(gl_->sky.clipToDirection, 1, GL_FALSE, glm::value_ptr(clipToDirection));
    SetColor3(gl_->sky.top, settings_.skyTopColor);
    SetColor3(gl_->sky.horizon, settings_.skyHorizonColor);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // With no depth written, every shape drawn later lands in front of the sky.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GlRenderer::SetFrameUniforms(const glm::mat4& viewProjection, const Vector3& cameraPosition) {
    const MeshUniforms& u = gl_->mesh;
    const RenderSettings& look = settings_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(cameraPosition));
    // The setting may have any length except zero, which has no direction.
    Vector3 sunDirection = glm::normalize(look.sunDirection);
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3f(u.sunLight, look.sunColor.r * look.sunIntensity,
                look.sunColor.g * look.sunIntensity, look.sunColor.b * look.sunIntensity);
    SetColor3(u.ambientSky, look.ambientSkyColor);
    SetColor3(u.ambientGround, look.ambientGroundColor);
    SetColor3(u.fogColor, look.fogColor);
    glUniform1f(u.fogStart, look.fogStart);
    // An inverse range of 0 stands for no fog. It is also sent when the end is not beyond the
    // start, where the division would give infinity or a negative range. A fog from 10 to 60 sends
    // 0.02.
    bool fogOn = look.fog && look.fogEnd > look.fogStart;
    glUniform1f(u.fogInverseRange, fogOn ? 1.0f / (look.fogEnd - look.fogStart) : 0.0f);
}

void GlRenderer::DrawOpaque() {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // Needs no sorting, since the depth test settles which opaque surface is seen.
    for (const MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        if (renderer->transparent) continue;
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        if (InView(gl_->frustum, model)) DrawShape(*renderer, model);
    }
}

void GlRenderer::DrawTransparent(const Vector3& cameraPosition) {
    auto& draws = gl_->transparent;
    draws.clear();
    for (const MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        if (!renderer->transparent) continue;
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        if (!InView(gl_->frustum, model)) continue;
        // Measured to the shape's origin, not its nearest surface. The squared distance sorts the
        // same way and saves a root.
        Vector3 offset = Vector3(model[3]) - cameraPosition;
        draws.push_back({glm::dot(offset, offset), renderer, model});
    }
    if (draws.empty()) return;
    // Farthest first, because blending mixes each shape with what is already behind it.
    std::sort(draws.begin(), draws.end(), [](const TransparentDraw& a, const TransparentDraw& b) {
        return a.distanceSquared > b.distanceSquared;
    });
    glEnable(GL_BLEND);
    // The framebuffer's alpha stays opaque, so that a screenshot or a compositor sees no holes.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent shapes are still hidden by opaque ones but write no depth, so they cannot cut
    // one another out.
    glDepthMask(GL_FALSE);
    for (const TransparentDraw& draw : draws)
        DrawShape(*draw.renderer, draw.model);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawShape(const MeshRenderer& renderer, const glm::mat4& model) {
    glm::mat3 linear(model);
    float determinant = glm::determinant(linear);
    // A flat matrix also has no inverse, which the normal matrix below needs.
    if (determinant == 0.0f) return;  // scaled flat to nothing
    // A mirroring scale turns the winding over.
    GLenum frontFace = determinant > 0 ? GL_CW : GL_CCW;
    if (frontFace != gl_->frontFace) {
        glFrontFace(frontFace);
        gl_->frontFace = frontFace;
    }
    const MeshUniforms& u = gl_->mesh;
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x instead of doubling it.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    const Color& color = renderer.color;
    // An opaque shape ignores its colour's alpha; with blending off, that alpha would go straight
    // into the framebuffer.
    glUniform4f(u.color, color.r, color.g, color.b, renderer.transparent ? color.a : 1.0f);
    SetColor3(u.emissive, renderer.emissiveColor);
    int shape = static_cast<int>(renderer.mesh);
    // A mesh value outside the enum's range draws nothing and is not counted.
    if (shape < 0 || shape >= kMeshShapeCount) return;
    const ShapeRange& range = gl_->shapes[shape];
    glDrawArrays(GL_TRIANGLES, range.first, range.count);
    ++stats_.drawCalls;
}

}  // namespace engine
