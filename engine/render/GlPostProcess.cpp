/*
 * Draws a scene offscreen, then puts it on the default framebuffer through full-screen passes that
 * add glow, saturation, grain and scratches. Initialize has to succeed first; after that each view
 * calls BeginScene, draws into the viewport it returns, and calls Finish. BeginScene sizes the
 * targets and binds the scene's, while Finish runs the optional bloom chain over the scene's
 * colour and composites the result into the window. The views share one set of targets, so one
 * view has to be finished before the next begins.
 */
#include "engine/render/GlPostProcess.h"

#include "engine/render/GlShaders.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {

namespace {

// Texels between the blur's taps: a little over one widens the glow at no cost, and the
// bilinear taps still overlap enough to leave no bands.
constexpr float kBlurSpread = 1.5f;

}  // namespace

// Needs the GL context current. GL ignores a name of 0 in its delete calls, so an object whose
// Initialize stopped halfway is cleaned up the same way.
PostProcess::~PostProcess() {
    FreeTarget(scene_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    for (int level = 0; level < kMaxBloomLevels; ++level) {
        FreeTarget(glow_[level]);
        FreeTarget(scratch_[level]);
    }
    for (unsigned program :
         {programs_.brightPass, programs_.downsample, programs_.blur, programs_.composite})
        glDeleteProgram(program);
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

bool PostProcess::Initialize(std::string& error) {
    auto build = [&error](const char* fragment, const char* label) {
        return BuildProgram(kFullScreenVertexShader, fragment, label, error);
    };
    // Each program goes into programs_ as soon as it is built, so an early return leaves the
    // finished ones for the destructor to delete. BuildProgram has then already set the error.
    programs_.brightPass = build(kBrightPassFragmentShader, "Bloom bright pass");
    if (!programs_.brightPass) return false;
    programs_.downsample = build(kDownsampleFragmentShader, "Bloom downsample");
    if (!programs_.downsample) return false;
    programs_.blur = build(kBlurFragmentShader, "Bloom blur");
    if (!programs_.blur) return false;
    programs_.composite = build(kCompositeFragmentShader, "Image effects");
    if (!programs_.composite) return false;

    auto at = [](unsigned program, const char* name) {
        return glGetUniformLocation(program, name);
    };
    u_.brightSource = at(programs_.brightPass, "uSource");
    u_.brightTexel = at(programs_.brightPass, "uSourceTexel");
    u_.brightThreshold = at(programs_.brightPass, "uThreshold");
    u_.downSource = at(programs_.downsample, "uSource");
    u_.downTexel = at(programs_.downsample, "uSourceTexel");
    u_.blurSource = at(programs_.blur, "uSource");
    u_.blurStep = at(programs_.blur, "uStep");
    GLuint composite = programs_.composite;
    u_.scene = at(composite, "uScene");
    // These four names, the four weights in Composite and the vec4 they are sent in all go with
    // kMaxBloomLevels; changing that constant means changing them too.
    const char* glowNames[kMaxBloomLevels] = {"uGlow0", "uGlow1", "uGlow2", "uGlow3"};
    for (int level = 0; level < kMaxBloomLevels; ++level)
        u_.glow[level] = at(composite, glowNames[level]);
    u_.glowWeights = at(composite, "uGlowWeights");
    u_.saturation = at(composite, "uSaturation");
    u_.grain = at(composite, "uGrain");
    u_.scratches = at(composite, "uScratches");
    u_.noiseFrame = at(composite, "uNoiseFrame");
    u_.targetSize = at(composite, "uTargetSize");
    // Core profiles draw nothing without a vertex array, even one with no attributes.
    glGenVertexArrays(1, &emptyVertexArray_);
    return true;
}

Viewport PostProcess::BeginScene(const Viewport& viewport, bool keepBelow) {
    // Has to come before the blit and the bind, since a new size replaces the scene's framebuffer
    // and loses its contents.
    Resize(viewport.width, viewport.height);
    if (keepBelow) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.framebuffer);
        // Moves the window's pixels from the viewport's corner to (0, 0) of the target, one to one
        // since both sizes are equal. Only colour is copied, so the caller still has to clear the
        // depth.
        glBlitFramebuffer(viewport.x, viewport.y, viewport.x + viewport.width,
                          viewport.y + viewport.height, 0, 0, viewport.width, viewport.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    return {0, 0, viewport.width, viewport.height};
}

// Expects the scene drawn since BeginScene to be complete. Of the state switched off here, only
// depth writes and culling are turned back on: depth test, blending and scissor stay off, and the
// empty vertex array stays bound, so the next scene has to set its own.
void PostProcess::Finish(const Viewport& viewport, const ImageEffects& effects, uint32_t frame,
                         RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVertexArray_);
    if (effects.bloom) RunBloom(effects, stats);
    Composite(viewport, effects, frame, stats);
    // Depth clears obey this mask too; left off, the next clear would not touch the depth buffer.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// --- Targets ---

void PostProcess::Resize(int width, int height) {
    // Targets are kept while the size holds. Views of different sizes taking turns rebuild all of
    // them at every switch.
    if (scene_.width == width && scene_.height == height) return;
    FreeTarget(scene_);
    MakeTarget(scene_, width, height);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    // Only the scene gets a depth buffer; the glow targets are drawn with the depth test off.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    for (int level = 0; level < kMaxBloomLevels; ++level) {
        // Level 0 is half the scene's size and each further level half of that: 1280x720 gives
        // 640x360, 320x180, 160x90 and 80x45. The floor of 1 keeps a tiny viewport from asking for
        // an empty texture, as 5 >> 4 is 0.
        int w = std::max(width >> (level + 1), 1), h = std::max(height >> (level + 1), 1);
        FreeTarget(glow_[level]);
        FreeTarget(scratch_[level]);
        MakeTarget(glow_[level], w, h);
        MakeTarget(scratch_[level], w, h);
    }
}

// Overwrites the names in the target, so an old target has to go through FreeTarget first or its
// objects leak. Leaves the new framebuffer bound.
void PostProcess::MakeTarget(Target& target, int width, int height) {
    target.width = width;
    target.height = height;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and unreadable.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Taps that fall past the border repeat the edge texel instead of fetching light from the
    // opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
}

void PostProcess::FreeTarget(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) glDeleteTextures(1, &target.texture);
    target = {};
}

// --- Passes ---

void PostProcess::RunBloom(const ImageEffects& effects, RenderStats& stats) {
    // One bright pass fills level 0; every further level shrinks the one before it, already
    // blurred, so the blur adds up and widens. Four levels take 1 + 3 + 8 = 12 passes.
    int levels = std::clamp(effects.bloomLevels, 1, kMaxBloomLevels);
    glUseProgram(programs_.brightPass);
    glUniform1i(u_.brightSource, 0);
    glUniform2f(u_.brightTexel, 1.0f / scene_.width, 1.0f / scene_.height);
    glUniform1f(u_.brightThreshold, effects.bloomThreshold);
    Pass(glow_[0], scene_, stats);
    for (int level = 0; level < levels; ++level) {
        if (level > 0) {
            const Target& larger = glow_[level - 1];
            glUseProgram(programs_.downsample);
            glUniform1i(u_.downSource, 0);
            glUniform2f(u_.downTexel, 0.5f / larger.width, 0.5f / larger.height);
            Pass(glow_[level], larger, stats);
        }
        Target& glow = glow_[level];
        glUseProgram(programs_.blur);
        glUniform1i(u_.blurSource, 0);
        // The blur runs across into scratch and then down back into glow, because a texture must
        // not be read while it is being drawn into. The step is in texture coordinates: 1.5 texels
        // of a 640 wide level is about 0.0023.
        glUniform2f(u_.blurStep, kBlurSpread / glow.width, 0);
        Pass(scratch_[level], glow, stats);
        glUniform2f(u_.blurStep, 0, kBlurSpread / glow.height);
        Pass(glow, scratch_[level], stats);
    }
}

// With the pass's program in use and its uniforms set.
void PostProcess::Pass(const Target& into, const Target& from, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
    glViewport(0, 0, into.width, into.height);
    // Unit 0 is the one the callers' source uniforms name.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    // No attributes are fed, so the vertex shader has to make the three corners itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.postPasses;
}

void PostProcess::Composite(const Viewport& viewport, const ImageEffects& effects, uint32_t frame,
                            RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glUseProgram(programs_.composite);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.texture);
    glUniform1i(u_.scene, 0);
    // Must clamp as RunBloom does, so that only levels filled in this frame are given weight.
    int levels = effects.bloom ? std::clamp(effects.bloomLevels, 1, kMaxBloomLevels) : 0;
    float weights[kMaxBloomLevels] = {0, 0, 0, 0};
    for (int level = 0; level < kMaxBloomLevels; ++level) {
        glActiveTexture(GL_TEXTURE1 + level);
        // Levels not in use read the scene at weight 0, so that no sampler is left unbound.
        glBindTexture(GL_TEXTURE_2D, level < levels ? glow_[level].texture : scene_.texture);
        glUniform1i(u_.glow[level], 1 + level);
        // The wider levels weigh more, so that the glow reaches well beyond its source.
        float share = static_cast<float>(level + 1) / static_cast<float>(levels * (levels + 1) / 2);
        // The shares add up to 1, so the intensity alone sets the total glow: four levels get 0.1,
        // 0.2, 0.3 and 0.4 of it, two get 1/3 and 2/3. A negative intensity counts as none.
        if (level < levels) weights[level] = std::max(effects.bloomIntensity, 0.0f) * share;
    }
    glActiveTexture(GL_TEXTURE0);
    glUniform4f(u_.glowWeights, weights[0], weights[1], weights[2], weights[3]);
    // An effect that is off is sent its neutral value, so one program serves every combination.
    glUniform1f(u_.saturation, effects.colorCorrection ? effects.saturation : 1.0f);
    glUniform1f(u_.grain, effects.noise ? Mathf::Clamp01(effects.grain) : 0.0f);
    glUniform1f(u_.scratches, effects.noise ? Mathf::Clamp01(effects.scratches) : 0.0f);
    glUniform1ui(u_.noiseFrame, frame);
    glUniform2f(u_.targetSize, static_cast<float>(viewport.width),
                static_cast<float>(viewport.height));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.postPasses;
}

}  // namespace engine::gl
