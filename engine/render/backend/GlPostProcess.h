#pragma once
// The camera image effects as a chain of passes: while any effect is enabled on a camera, the
// camera draws into a picture of its viewport's size instead of the screen; the picture's
// bright part, at a quarter of its size, is blurred over a few halvings for the bloom and the
// halvings are added up into one glow, and one last pass puts picture and glow together, corrects
// the colour, lays the film noise over it and writes it into the camera's viewport. Internal to
// engine/render.

#include "engine/render/backend/GlFrame.h"
#include "engine/render/backend/GlRenderer.h"

#include <array>
#include <cstdint>
#include <string>

namespace engine::gl {

// What the effects on a camera ask for this frame.
struct ImageEffects {
    bool bloom = false;
    float bloomIntensity = 0;
    float bloomThreshold = 1;
    int bloomLevels = 0;  // 1..4 blur levels: a quarter of the picture, then halvings
    bool colorCorrection = false;
    float saturation = 1;
    bool noise = false;
    float grain = 0;
    float scratches = 0;
    bool any() const { return bloom || colorCorrection || noise; }
};

class PostProcess {
public:
    static constexpr int kMaxBloomLevels = 4;

    PostProcess() = default;
    ~PostProcess();
    PostProcess(const PostProcess&) = delete;
    PostProcess& operator=(const PostProcess&) = delete;

    // Builds the last pass for the colour correction alone; the bloom's programs and the last
    // pass's builds with glow or film noise are made the first time a camera asks for them, so
    // that light effects never hold the bloom's, and a level holds the film noise's only after
    // its first hit.
    bool Initialize(std::string& error);
    bool holdsBloomPrograms() const { return programs_.brightPass != 0; }

    // The framebuffer the effects write their result into, and read what lies below from:
    // the window's (0), or the scaled screen's picture.
    void SetScreen(unsigned framebuffer) { screen_ = framebuffer; }

    // Binds the picture the camera draws into, sized to `viewport`; with `keepBelow` it starts
    // as what the screen shows there (for cameras that clear only depth, or nothing). Returns
    // the picture's own viewport.
    Viewport BeginScene(const Viewport& viewport, bool keepBelow);
    // Runs the effects and writes the result into `viewport` of the screen.
    void Finish(const Viewport& viewport, const ImageEffects& effects, uint32_t frame,
                RenderStats& stats);
    // Gives the pictures back to the driver, and their memory to the system, with the programs
    // that drew them (each holds over half a megabyte of the driver's); the next BeginScene makes
    // the pictures again and the next Finish the programs it needs.
    void ReleasePictures();
    bool holdsPictures() const { return scene_.texture != 0; }
    // Programs held: the last pass's builds and the bloom's.
    int programsHeld() const;

private:
    struct Target {
        unsigned texture = 0;
        unsigned framebuffer = 0;
        int width = 0, height = 0;
    };
    struct Programs {
        unsigned brightPass = 0, downsample = 0, blur = 0, glowSum = 0;
    };
    // The last pass, in a build for each mix of glow and film noise.
    struct CompositeProgram {
        unsigned id = 0;
        int scene, viewportOrigin, glow, saturation, grain, scratches, noiseFrame, targetSize;
    };
    static constexpr int kCompositeGlow = 1, kCompositeNoise = 2;

    void Resize(int width, int height);
    void FreePictures();
    void FreePrograms();
    static void MakeTarget(Target& target, int width, int height);
    static void FreeTarget(Target& target);
    void RunBloom(const ImageEffects& effects, RenderStats& stats);
    const Target& SumGlow(const ImageEffects& effects, RenderStats& stats);
    void Pass(const Target& into, const Target& from, RenderStats& stats);
    void Composite(const Viewport& viewport, const ImageEffects& effects, const Target* glow,
                   uint32_t frame, RenderStats& stats);

    bool BuildComposite(int variant, std::string& error);
    // Built on first use; false when it does not build (said once).
    bool HasComposite(int variant);
    // False when they do not build (said once); the bloom is then left out.
    bool BuildBloomPrograms();

    Programs programs_;
    bool bloomProgramsFailed_ = false;
    std::array<CompositeProgram, 4> composites_{};
    std::array<bool, 4> compositeFailed_{};
    unsigned emptyVertexArray_ = 0;
    unsigned screen_ = 0;
    Target scene_;
    unsigned sceneDepth_ = 0;
    // Per blur level: the blurred glow, and a second picture for the blur's first direction
    // (the first level's ends up holding the sum of all levels).
    std::array<Target, kMaxBloomLevels> glow_{};
    std::array<Target, kMaxBloomLevels> scratch_{};
    struct Uniforms {
        int brightSource, brightTexel, brightThreshold;
        int downSource, downTexel;
        int blurSource, blurStep;
        int sumGlow[kMaxBloomLevels], sumWeights;
    } u_{};
};

}  // namespace engine::gl
