#include "engine/render/backend/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplaySettings.h"
#include "engine/render/ColorCorrection.h"
#include "engine/render/NoiseAndScratches.h"
#include "engine/render/PointLight.h"
#include "engine/render/art/SkyHorizon.h"
#include "engine/render/backend/DepthSlices.h"
#include "engine/render/backend/GlEffectPass.h"
#include "engine/render/backend/GlBirdPass.h"
#include "engine/render/backend/GlMeshPass.h"
#include "engine/render/backend/GlPostProcess.h"
#include "engine/render/backend/GlScaledScreen.h"
#include "engine/render/backend/GlShaders.h"
#include "engine/render/backend/HeapUpkeep.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Longer than any frame takes; a lost context must not hang the game.
constexpr GLuint64 kFrameWaitNanoseconds = 1'000'000'000;
// Two seconds at 60 Hz: hits in quick succession, each with a second of film noise, share one
// set of pictures.
constexpr int kFramesBeforeReleasingPictures = 120;
constexpr uint32_t kFramesBetweenHeapChecks = 120;
// Slices of the depth range Mesa's software renderers' screens take in turn between depth clears.
constexpr int kSoftwareDepthSlices = 4;

// The renderer that drew the last frame: screens' depth buffers belong to the context, and a
// renderer taking over from another cannot know what its slices left there.
const GlRenderer* lastRendererToDraw = nullptr;

struct SkyUniforms {
    GLint clipToDirection, corners, top, horizon;
};

void SetColor3(GLint location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

template <class Effect>
const Effect* EnabledEffect(const Camera& camera) {
    const Effect* effect = camera.gameObject().GetComponent<Effect>();
    return effect && effect->isActiveAndEnabled() ? effect : nullptr;
}

// Mesa's CPU rasterisers, and the ones of other systems' software fallbacks.
bool IsSoftwareRenderer(const std::string& name) {
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer",
                                 "SwiftShader", "Microsoft Basic Render"})
        if (name.find(software) != std::string::npos) return true;
    return false;
}

// Mesa's CPU rasterisers, whose screen keeps its depth buffer from one frame to the next. The
// window system lets a driver drop it at the swap, and of other software renderers that is not
// known.
bool KeepsDepthBetweenFrames(const std::string& name) {
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos;
}

// What the image effects on this camera ask for, read as the frame is drawn.
// An effect that would leave the picture as it is counts as off, so that a camera whose
// effects are all at rest draws straight onto the screen.
gl::ImageEffects EffectsOn(const Camera& camera, EffectsQuality quality) {
    gl::ImageEffects effects;
    const Bloom* bloom = quality == EffectsQuality::Full ? EnabledEffect<Bloom>(camera) : nullptr;
    if (bloom && bloom->intensity > 0) {
        effects.bloom = true;
        effects.bloomIntensity = bloom->intensity;
        effects.bloomThreshold = bloom->threshold;
        effects.bloomLevels = bloom->blurIterations;
    }
    const ColorCorrection* correction = EnabledEffect<ColorCorrection>(camera);
    if (correction && correction->saturation != 1.0f) {
        effects.colorCorrection = true;
        effects.saturation = std::max(correction->saturation, 0.0f);
    }
    const NoiseAndScratches* noise = EnabledEffect<NoiseAndScratches>(camera);
    if (noise && (noise->grainIntensity > 0 || noise->scratchIntensity > 0)) {
        effects.noise = true;
        effects.grain = noise->grainIntensity;
        effects.scratches = noise->scratchIntensity;
    }
    return effects;
}

gl::Viewport ViewportOf(const Camera& camera, int width, int height) {
    auto pixels = [](float fraction, int size) {
        return static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * size));
    };
    gl::Viewport viewport;
    viewport.x = pixels(camera.rect.x, width);
    viewport.y = pixels(camera.rect.y, height);
    viewport.width = pixels(camera.rect.x + camera.rect.z, width) - viewport.x;
    viewport.height = pixels(camera.rect.y + camera.rect.w, height) - viewport.y;
    return viewport;
}

// OpenGL ES has only the float form, desktop OpenGL 3.3 only the double one.
void SetDepthRange(float nearDepth, float farDepth) {
    if (epoxy_is_desktop_gl())
        glDepthRange(nearDepth, farDepth);
    else
        glDepthRangef(nearDepth, farDepth);
}

// Every clear flag but Nothing starts the camera's depth afresh.
bool StartsDepthAfresh(const Camera& camera) {
    return camera.clearFlags != CameraClearFlags::Nothing;
}

// The camera's colour as its clear flags say, and its depth when `depth`. Clears ignore the
// viewport; the scissor keeps them inside it. A sky starts as its horizon's colour, which is all
// of it that shows below the horizon.
void Clear(const Camera& camera, const gl::Viewport& viewport, bool depth, const Color& horizon) {
    GLbitfield buffers = depth ? GL_DEPTH_BUFFER_BIT : 0;
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        glClearColor(horizon.r, horizon.g, horizon.b, 1);
        buffers |= GL_COLOR_BUFFER_BIT;
    } else if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color& background = camera.backgroundColor;
        glClearColor(background.r, background.g, background.b, 1);
        buffers |= GL_COLOR_BUFFER_BIT;
    }
    if (buffers == 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(buffers);
    glDisable(GL_SCISSOR_TEST);
}

// Far first; equal distances in a fixed order, so that the picture does not flicker.
bool FartherFirst(const gl::TransparentItem& a, const gl::TransparentItem& b) {
    if (a.distanceSquared != b.distanceSquared) return a.distanceSquared > b.distanceSquared;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.index < b.index;
}

}  // namespace

struct GlRenderer::Gl {
    gl::MeshPass meshes;
    gl::BirdPass birds;
    gl::EffectPass effects;
    gl::PostProcess post;
    gl::ScaledScreen scaled;
    gl::ScreenTarget screen;  // where this frame's scene goes
    GLuint skyProgram = 0;
    GLuint emptyVertexArray = 0;
    SkyUniforms sky{};
    uint32_t frame = 0;  // moves the film noise on
    // Frames in a row that no camera drew with an image effect.
    int framesWithoutEffects = 0;
    bool effectsThisFrame = false;
    // The screen's depth buffer; the effects' picture clears its own for every camera.
    gl::DepthSlices screenDepth;
    // Set when a frame's drawing has been handed to the driver. The next frame waits for it
    // first, so that a driver whose swap does not block (the offscreen one) cannot queue up
    // frames faster than they are drawn.
    GLsync lastFrameDrawn = nullptr;
    // Gives back the heap the driver's compiler leaves behind.
    HeapUpkeep heap;
    // Reused from frame to frame, so that drawing allocates nothing once warmed up.
    std::vector<const Camera*> cameras;
    std::vector<gl::TransparentItem> transparent;
    std::vector<const PointLight*> lightCandidates;
    gl::FrameLights lights;

    ~Gl() {
        if (lastFrameDrawn) glDeleteSync(lastFrameDrawn);
        glDeleteProgram(skyProgram);
        glDeleteVertexArrays(1, &emptyVertexArray);
    }

    bool Build(std::string& error);
};

// --- Setting up ---

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() {
    if (lastRendererToDraw == this) lastRendererToDraw = nullptr;
}

bool GlRenderer::Initialize(std::string& error) {
    if (gl_) return true;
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
    if (!gl->Build(error)) return false;
    if (GLenum failure = glGetError(); failure != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(failure) + " while setting up the renderer.";
        return false;
    }
    gl_ = std::move(gl);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = name ? name : "unknown";
    softwareRenderer_ = IsSoftwareRenderer(rendererName_);
    SetDepthSlices(KeepsDepthBetweenFrames(rendererName_) ? kSoftwareDepthSlices : 1);
    return true;
}

bool GlRenderer::Gl::Build(std::string& error) {
    if (!meshes.Initialize(error) || !effects.Initialize(error) || !post.Initialize(error))
        return false;
    skyProgram = gl::BuildProgram(gl::kSkyVertexShader, gl::kSkyFragmentShader, "Sky", error);
    if (!skyProgram) return false;
    sky = {glGetUniformLocation(skyProgram, "uClipToDirection"),
           glGetUniformLocation(skyProgram, "uCorners"), glGetUniformLocation(skyProgram, "uTop"),
           glGetUniformLocation(skyProgram, "uHorizon")};
    glGenVertexArrays(1, &emptyVertexArray);
    return true;
}

void GlRenderer::SetFramebufferSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (gl_ && (width != width_ || height != height_)) gl_->screenDepth.Forget();
    width_ = width;
    height_ = height;
}

void GlRenderer::SetDepthSlices(int count) {
    if (gl_) gl_->screenDepth = gl::DepthSlices(count);
}

int GlRenderer::depthSlices() const {
    return gl_ ? gl_->screenDepth.count() : 0;
}

void GlRenderer::OnSceneLoaded(Scene& scene) {
    settings_ = RenderSettings::FromSceneSettings(scene.settings(), scene.name());
}

void GlRenderer::Finish() const {
    if (gl_) glFinish();
}

// --- The frame ---

void GlRenderer::Render() {
    stats_ = {};
    if (!gl_ || width_ == 0 || height_ == 0) return;
    ++gl_->frame;
    WaitForLastFrame();
    gl_->meshes.ForgetUnusedMeshes();
    if (lastRendererToDraw != this) gl_->screenDepth.Forget();
    lastRendererToDraw = this;

    // Cameras in depth order; among equal depths, the order they were enabled in is kept.
    auto& cameras = gl_->cameras;
    cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);

    // The render scale: the scene into a smaller picture, stretched over the window at the end.
    gl::ScreenTarget screen =
        gl_->scaled.Begin(width_, height_, DisplaySettings::Current().renderScalePercent);
    if (screen.framebuffer != gl_->screen.framebuffer || screen.width != gl_->screen.width ||
        screen.height != gl_->screen.height)
        gl_->screenDepth.Forget();
    gl_->screen = screen;
    stats_.sceneWidth = screen.width;
    stats_.sceneHeight = screen.height;
    gl_->post.SetScreen(screen.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    if (cameras.empty()) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    gl_->effectsThisFrame = false;
    for (const Camera* camera : cameras)
        DrawCamera(*camera);
    gl_->scaled.Present(width_, height_);
    ReleaseIdlePictures();
    // From the first frame on, which follows a scene's loading and the most compiling.
    if (gl_->frame % kFramesBetweenHeapChecks == 1) gl_->heap.Check();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    gl_->lastFrameDrawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void GlRenderer::WaitForLastFrame() {
    if (!gl_->lastFrameDrawn) return;
    glClientWaitSync(gl_->lastFrameDrawn, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
    glDeleteSync(gl_->lastFrameDrawn);
    gl_->lastFrameDrawn = nullptr;
}

void GlRenderer::DrawCamera(const Camera& camera) {
    gl::Viewport viewport = ViewportOf(camera, gl_->screen.width, gl_->screen.height);
    if (viewport.width <= 0 || viewport.height <= 0) return;
    ++stats_.cameras;

    gl::ImageEffects effects = EffectsOn(camera, effectsQuality_);
    gl::Viewport target = viewport;
    if (effects.any()) {
        gl_->effectsThisFrame = true;
        bool keepBelow = camera.clearFlags == CameraClearFlags::Depth ||
                         camera.clearFlags == CameraClearFlags::Nothing;
        target = gl_->post.BeginScene(viewport, keepBelow);
    }
    glViewport(target.x, target.y, target.width, target.height);
    StartDrawing(camera, target, effects.any());
    DrawScene(camera, static_cast<float>(viewport.width) / static_cast<float>(viewport.height));
    if (effects.any()) gl_->post.Finish(viewport, effects, gl_->frame, stats_);
}

// Clears what the camera's flags ask for. The effects' picture has a depth buffer of its own that
// every camera clears; on the screen, the camera may draw into a slice of the depth range instead.
void GlRenderer::StartDrawing(const Camera& camera, const gl::Viewport& target, bool intoPicture) {
    if (intoPicture) {
        SetDepthRange(0, 1);
        Clear(camera, target, true, settings_.skyHorizonColor);
        return;
    }
    bool wholeScreen = target.x == 0 && target.y == 0 && target.width == gl_->screen.width &&
                       target.height == gl_->screen.height;
    gl::DepthSlices::Step step = gl_->screenDepth.Begin(StartsDepthAfresh(camera), wholeScreen);
    SetDepthRange(step.nearDepth, step.farDepth);
    Clear(camera, target, step.clear, settings_.skyHorizonColor);
}

// A level's colour fade runs for a second after the take-off; without this its pictures, the
// size of the screen, and the programs that draw them would stay in memory unused for the rest
// of the flight.
void GlRenderer::ReleaseIdlePictures() {
    if (gl_->effectsThisFrame) {
        gl_->framesWithoutEffects = 0;
        return;
    }
    if (gl_->framesWithoutEffects == kFramesBeforeReleasingPictures) return;  // already gone
    if (++gl_->framesWithoutEffects == kFramesBeforeReleasingPictures) {
        gl_->post.ReleasePictures();
        gl_->heap.Trim();  // blocks this large may sit inside the heap
    }
}

bool GlRenderer::holdsEffectPictures() const {
    return gl_ && gl_->post.holdsPictures();
}

int GlRenderer::effectProgramsHeld() const {
    return gl_ ? gl_->post.programsHeld() : 0;
}

bool GlRenderer::holdsBloomPrograms() const {
    return gl_ && gl_->post.holdsBloomPrograms();
}

int GlRenderer::meshProgramsBuilt() const {
    return gl_ ? gl_->meshes.programsBuilt() : 0;
}

void GlRenderer::DrawScene(const Camera& camera, float aspect) {
    glm::mat4 projection = camera.ProjectionMatrix(aspect);
    glm::mat4 view = camera.ViewMatrix();
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    const Transform& pose = camera.transform();
    gl::FrameView frame{projection * view, pose.position(), pose.right(),
                        pose.up(),         pose.forward(),  &settings_};
    gl::Frustum frustum;
    frustum.Set(frame.viewProjection);
    gl::ChooseLights(pose.position(), frustum, gl_->lightCandidates, gl_->lights);
    frame.lights = &gl_->lights;

    auto& transparent = gl_->transparent;
    transparent.clear();
    gl_->meshes.Gather(frame, frustum, transparent);
    gl_->effects.Gather(frame, frustum, transparent);
    std::sort(transparent.begin(), transparent.end(), FartherFirst);

    gl_->meshes.DrawOpaque(stats_);
    gl_->birds.Draw(frame, frustum, stats_);
    // After the opaque shapes, so that the sky is worked out only where it shows.
    if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(projection, view);
    gl_->effects.DrawShadows(stats_);
    for (const gl::TransparentItem& item : transparent) {
        if (item.kind == gl::TransparentItem::Kind::Mesh)
            gl_->meshes.DrawTransparent(item.index, stats_);
        else
            gl_->effects.DrawRange(item.index, stats_);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
}

void GlRenderer::DrawSky(const glm::mat4& projection, const glm::mat4& view) {
    glm::mat4 rotationOnly = glm::mat4(glm::mat3(view));
    glm::mat4 clipToDirection = glm::inverse(projection * rotationOnly);
    gl::ScreenPolygon above = gl::PartAboveHorizon(clipToDirection);
    if (above.count == 0) return;
    glUseProgram(gl_->skyProgram);
    glBindVertexArray(gl_->emptyVertexArray);
    glUniformMatrix4fv(gl_->sky.clipToDirection, 1, GL_FALSE, glm::value_ptr(clipToDirection));
    glUniform2fv(gl_->sky.corners, above.count, glm::value_ptr(above.corners[0]));
    SetColor3(gl_->sky.top, settings_.skyTopColor);
    SetColor3(gl_->sky.horizon, settings_.skyHorizonColor);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, 3 * (above.count - 2));
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine
