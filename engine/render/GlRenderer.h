#pragma once
// The OpenGL renderer, as an engine module: each frame it draws every enabled MeshRenderer from
// every enabled Camera, cameras in depth order, each into its viewport with its clear flags;
// opaque shapes first, then transparent ones from the farthest to the nearest.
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
class MeshRenderer;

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

// What the last frame drew.
struct RenderStats {
    int cameras = 0;    // cameras that drew into a non-empty viewport
    int drawCalls = 0;  // shapes drawn, summed over the cameras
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

    // The default framebuffer as it is now: call after Engine::Frame and before the swap.
    bool ReadPixels(RgbImage& image, std::string& error) const;
    // The same pixels as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

  private:
    struct Gl;
    struct Viewport;
    void DrawCamera(const Camera& camera);
    void Clear(const Camera& camera, const Viewport& viewport);
    void DrawSky(const glm::mat4& projection, const glm::mat4& view);
    void SetFrameUniforms(const glm::mat4& viewProjection, const Vector3& cameraPosition);
    void DrawOpaque();
    void DrawTransparent(const Vector3& cameraPosition);
    void DrawShape(const MeshRenderer& renderer, const glm::mat4& model);

    std::unique_ptr<Gl> gl_;
    RenderSettings settings_;
    RenderStats stats_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
