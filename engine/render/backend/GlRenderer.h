#pragma once
// The OpenGL renderer, as an engine module: each frame it draws the scene from every enabled
// Camera, cameras in depth order, each into its viewport with its clear flags: the sky, opaque
// shapes (batched: one draw call for all visible shapes of the same mesh and pattern), blob
// shadows, then everything see-through (transparent shapes, trails, particles) from the
// farthest to the nearest. A camera with an image effect enabled on it (Bloom,
// ColorCorrection, NoiseAndScratches) draws into a picture of its own first, which the
// effects then write into its viewport; light effects quality leaves the bloom out.
//
// It draws into the default framebuffer of the GL context that is current (the window's); the
// application shows the frame by swapping the window's buffers after Engine::Frame.
//
//     engine::GlRenderer renderer;
//     if (!renderer.Initialize(error)) ...          // with the window's context current
//     renderer.SetFramebufferSize(width, height);    // and again whenever the window resizes
//     engine.AddModule(renderer);
//     engine.Frame(dt);                              // draws
//     renderer.SaveScreenshot("shot.png", error);    // before the swap
//     window.SwapBuffers();

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
namespace gl {
struct Viewport;
}

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// Pixels read back from the framebuffer, right side up.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows from the top of the screen down

    // (0, 0) is the top left pixel.
    Rgb At(int x, int y) const;
};

// How much of the image effects is drawn. Light leaves the bloom out: on a software renderer it
// costs as much as the rest of the frame together (it reads and writes the whole picture
// several times), and the game does not depend on it. Colour correction and film noise stay, as
// they tell the player something.
enum class EffectsQuality { Full, Light };

// What the last frame drew, summed over the cameras.
struct RenderStats {
    int cameras = 0;       // cameras that drew into a non-empty viewport
    int drawCalls = 0;     // draw calls of the scene: shape batches, shadows, trails, particles
    int shapes = 0;        // mesh renderers drawn
    int meshVertices = 0;  // of the mesh renderers drawn
    int postPasses = 0;    // full-screen passes of the image effects
    // The size the scene was drawn at: the framebuffer's, or less at a render scale under 100 %.
    int sceneWidth = 0, sceneHeight = 0;
};

class GlRenderer : public EngineModule {
public:
    GlRenderer();
    // Frees the GL objects: destroy the renderer while its context is still current.
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shape meshes and shader programs in the current GL context. False, with the
    // reason in `error`, when there is no usable context; the renderer then draws nothing.
    bool Initialize(std::string& error);
    bool initialized() const { return gl_ != nullptr; }
    // The driver's name for the renderer, and whether it draws on the CPU (no GPU).
    const std::string& rendererName() const { return rendererName_; }
    bool softwareRenderer() const { return softwareRenderer_; }

    void SetEffectsQuality(EffectsQuality quality) { effectsQuality_ = quality; }
    EffectsQuality effectsQuality() const { return effectsQuality_; }

    // How many slices of the depth range the cameras drawing onto the screen take in turn, each
    // nearer than the one before, before its depth buffer is cleared again: 1 clears it for
    // every camera that asks. Initialize chooses 4 on Mesa's software renderers (llvmpipe,
    // softpipe), where the clear is much of a frame's work, and 1 elsewhere: a GPU clears for
    // next to nothing, and a driver may drop the depth buffer at the swap.
    void SetDepthSlices(int count);
    int depthSlices() const;

    // The size of the default framebuffer in pixels (the window's drawable size).
    void SetFramebufferSize(int width, int height);
    int framebufferWidth() const { return width_; }
    int framebufferHeight() const { return height_; }

    // The look of the active scene; replaced by the scene's settings on each scene load, and
    // free to change between frames.
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    void Render() override;
    void OnSceneLoaded(Scene& scene) override;

    const RenderStats& lastFrame() const { return stats_; }
    // Whether the image effects' screen-sized pictures are in memory. They are made when a
    // camera first draws with an effect and given back after two seconds of frames without one,
    // with the effects' programs.
    bool holdsEffectPictures() const;
    // The image effects' programs built: the last pass's builds and the bloom's.
    int effectProgramsHeld() const;
    // Whether the bloom's shader programs are built: the first frame that draws a bloom builds
    // them, so that light effects never hold them.
    bool holdsBloomPrograms() const;
    // How many of the six mesh programs are built: each is built the first time a shape needs it.
    int meshProgramsBuilt() const;
    // Waits until the GPU (or the software rasteriser) has finished the frame: for measuring.
    void Finish() const;

    // The default framebuffer as it is now: call after Engine::Frame and before the swap.
    bool ReadPixels(RgbImage& image, std::string& error) const;
    // The same pixels as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

private:
    struct Gl;
    void WaitForLastFrame();
    void DrawCamera(const Camera& camera);
    void StartDrawing(const Camera& camera, const gl::Viewport& target, bool intoPicture);
    void ReleaseIdlePictures();
    void DrawScene(const Camera& camera, float aspect);
    void DrawSky(const glm::mat4& projection, const glm::mat4& view);

    std::unique_ptr<Gl> gl_;
    RenderSettings settings_;
    RenderStats stats_;
    EffectsQuality effectsQuality_ = EffectsQuality::Full;
    std::string rendererName_;
    bool softwareRenderer_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
