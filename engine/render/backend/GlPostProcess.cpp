/*
 * Lets a camera draw its scene into an offscreen picture, then brings that onto the screen with
 * the image effects added. BeginScene must come first: it sizes the pictures and leaves the
 * scene's framebuffer bound, and Finish reads what was drawn there. With bloom on, the bright
 * parts go through a chain of ever smaller blurred pictures, whose weighted sum is handed to the
 * last pass. The effects' programs are built when first needed, and an effect whose program does
 * not build is left out.
 */
#include "engine/render/backend/GlPostProcess.h"

#include "engine/core/Log.h"
#include "engine/render/backend/GlShaders.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {

namespace {

// Texels between the blur's taps: a little over one widens the glow at no cost, and the
// bilinear taps still overlap enough to leave no bands.
constexpr float kBlurSpread = 1.5f;

}  // namespace

// The context that made these objects has to be current, since all of this is GL calls.
PostProcess::~PostProcess() {
    FreePictures();
    FreePrograms();
    glDeleteVertexArrays(1, &emptyVertexArray_);
}

bool PostProcess::Initialize(std::string& error) {
    // Variant 0, with neither glow nor noise, is what Composite falls back to in the end, so
    // without it the whole set-up fails.
    if (!BuildComposite(0, error)) return false;
    // Core profiles draw nothing without a vertex array, even one with no attributes.
    glGenVertexArrays(1, &emptyVertexArray_);
    return true;
}

// Builds the four programs together or not at all. A failure is remembered, so later frames
// neither compile nor log it again.
bool PostProcess::BuildBloomPrograms() {
    if (holdsBloomPrograms()) return true;
    if (bloomProgramsFailed_) return false;
    std::string error;
    auto build = [&error](unsigned& program, const char* fragment, const char* label) {
        // After the first error the remaining builds are skipped, so the message logged is that of
        // the program that failed.
        if (error.empty()) program = BuildProgram(kFullScreenVertexShader, fragment, label, error);
    };
    Programs built;
    build(built.brightPass, kBrightPassFragmentShader, "Bloom bright pass");
    build(built.downsample, kDownsampleFragmentShader, "Bloom downsample");
    build(built.blur, kBlurFragmentShader, "Bloom blur");
    build(built.glowSum, kGlowSumFragmentShader, "Bloom sum");
    if (!error.empty()) {
        for (unsigned program : {built.brightPass, built.downsample, built.blur, built.glowSum})
            glDeleteProgram(program);
        bloomProgramsFailed_ = true;
        Log::Error("The bloom is left out: " + error);
        return false;
    }
    // Stored only once all four have built, so programs_ does not hold part of a set.
    programs_ = built;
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
    const char* glowNames[kMaxBloomLevels] = {"uGlow0", "uGlow1", "uGlow2", "uGlow3"};
    for (int level = 0; level < kMaxBloomLevels; ++level)
        u_.sumGlow[level] = at(programs_.glowSum, glowNames[level]);
    u_.sumWeights = at(programs_.glowSum, "uGlowWeights");
    return true;
}

// Builds a variant on first use. A failure is tried and logged once: its flag is kept apart from
// the program, so FreePrograms does not clear it.
bool PostProcess::HasComposite(int variant) {
    if (composites_[variant].id || compositeFailed_[variant]) return composites_[variant].id != 0;
    std::string error;
    if (BuildComposite(variant, error)) return true;
    compositeFailed_[variant] = true;
    Log::Error("An image effect is left out: " + error);
    return false;
}

bool PostProcess::BuildComposite(int variant, std::string& error) {
    // Indexed by variant, so the order has to match the bits Composite puts together: none, glow,
    // noise, both.
    const char* defines[] = {"", "#define GLOW 1\n", "#define NOISE 1\n",
                             "#define GLOW 1\n#define NOISE 1\n"};
    CompositeProgram& program = composites_[variant];
    program.id = BuildProgram(kFullScreenVertexShader, kCompositeFragmentShader, "Image effects",
                              error, defines[variant]);
    if (!program.id) return false;
    auto at = [&program](const char* name) { return glGetUniformLocation(program.id, name); };
    program.scene = at("uScene");
    program.viewportOrigin = at("uViewportOrigin");
    program.glow = at("uGlow");
    program.saturation = at("uSaturation");
    program.grain = at("uGrain");
    program.scratches = at("uScratches");
    program.noiseFrame = at("uNoiseFrame");
    program.targetSize = at("uTargetSize");
    return true;
}

// Returns the viewport to draw the scene with: the same size but at the origin, as the picture
// holds this viewport's part alone. One of 640 x 720 at x = 640 comes back at x = 0, and Composite
// puts the offset back.
Viewport PostProcess::BeginScene(const Viewport& viewport, bool keepBelow) {
    Resize(viewport.width, viewport.height);
    if (keepBelow) {
        // Both rectangles are the same size, so pixels are copied one to one. Only colour comes
        // over, not depth.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.framebuffer);
        glBlitFramebuffer(viewport.x, viewport.y, viewport.x + viewport.width,
                          viewport.y + viewport.height, 0, 0, viewport.width, viewport.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Resize and the copy both change the framebuffer bindings, so this one has to come last.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    return {0, 0, viewport.width, viewport.height};
}

void PostProcess::Finish(const Viewport& viewport, const ImageEffects& effects, uint32_t frame,
                         RenderStats& stats) {
    // State left from the scene would cut away or mix the passes' pixels, which are meant to
    // replace what their target holds.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVertexArray_);
    const Target* glow = nullptr;
    if (effects.bloom && BuildBloomPrograms()) {
        RunBloom(effects, stats);
        // This is scratch_[0], whose content lasts until the next bloom or Resize.
        glow = &SumGlow(effects, stats);
    }
    Composite(viewport, effects, glow, frame, stats);
    // Depth writes and culling come back on, but depth test, blending and scissor stay off and the
    // empty vertex array stays bound, so later drawing has to set what it needs.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// --- Targets ---

void PostProcess::ReleasePictures() {
    // The empty vertex array and the failure flags are kept; BeginScene and Finish rebuild the
    // rest when next called.
    FreePictures();
    FreePrograms();
}

void PostProcess::FreePictures() {
    FreeTarget(scene_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    // GL may hand a freed name out again, and Resize deletes whatever name is stored here.
    sceneDepth_ = 0;
    for (int level = 0; level < kMaxBloomLevels; ++level) {
        FreeTarget(glow_[level]);
        FreeTarget(scratch_[level]);
    }
}

// Built again from the kept program files when next needed, without the shader compiler.
void PostProcess::FreePrograms() {
    for (unsigned program :
         {programs_.brightPass, programs_.downsample, programs_.blur, programs_.glowSum})
        if (program) glDeleteProgram(program);
    programs_ = {};
    for (CompositeProgram& composite : composites_) {
        if (composite.id) glDeleteProgram(composite.id);
        // An id of 0 is what makes HasComposite build the variant again, and BuildComposite then
        // looks its uniform locations up anew.
        composite = {};
    }
}

int PostProcess::programsHeld() const {
    int held = holdsBloomPrograms() ? 4 : 0;
    for (const CompositeProgram& composite : composites_)
        held += composite.id != 0;
    return held;
}

// Costs nothing while the size stays the same, but cameras of different sizes taking turns rebuild
// all the pictures each time.
void PostProcess::Resize(int width, int height) {
    if (scene_.width == width && scene_.height == height) return;
    FreeTarget(scene_);
    MakeTarget(scene_, width, height);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    for (int level = 0; level < kMaxBloomLevels; ++level) {
        // The glow starts at a quarter of the scene's size and halves at each level: 1280 x 720
        // gives 320 x 180, 160 x 90, 80 x 45 and 40 x 22. The limit of 1 keeps a tiny viewport
        // from asking for empty textures.
        int w = std::max(width >> (level + 2), 1), h = std::max(height >> (level + 2), 1);
        FreeTarget(glow_[level]);
        FreeTarget(scratch_[level]);
        MakeTarget(glow_[level], w, h);
        MakeTarget(scratch_[level], w, h);
    }
}

// Overwrites the names in the target, so FreeTarget has to come before. Leaves the new texture and
// framebuffer bound.
void PostProcess::MakeTarget(Target& target, int width, int height) {
    target.width = width;
    target.height = height;
    glGenTextures(1, &target.texture);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only level 0, and GL's default filter reads mipmaps, with which the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, taps beyond an edge would bring in light from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
}

void PostProcess::FreeTarget(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.texture) glDeleteTextures(1, &target.texture);
    // Clearing makes a second call harmless and forgets the size, so that Resize does not take the
    // target for one still in place.
    target = {};
}

// --- Passes ---

void PostProcess::RunBloom(const ImageEffects& effects, RenderStats& stats) {
    // SumGlow clamps in the same way, and the two must agree, or it would weigh levels that were
    // not drawn this frame.
    int levels = std::clamp(effects.bloomLevels, 1, kMaxBloomLevels);
    glUseProgram(programs_.brightPass);
    glUniform1i(u_.brightSource, 0);
    glUniform2f(u_.brightTexel, 1.0f / scene_.width, 1.0f / scene_.height);
    glUniform1f(u_.brightThreshold, effects.bloomThreshold);
    Pass(glow_[0], scene_, stats);
    // Each level is shrunk from the one before after that one's blur, so the blurs add up and the
    // glow widens down the chain.
    for (int level = 0; level < levels; ++level) {
        if (level > 0) {
            const Target& larger = glow_[level - 1];
            glUseProgram(programs_.downsample);
            glUniform1i(u_.downSource, 0);
            // Half a texel of the larger picture, where the bright pass gets a whole one: that
            // pass shrinks by four, this one by two.
            glUniform2f(u_.downTexel, 0.5f / larger.width, 0.5f / larger.height);
            Pass(glow_[level], larger, stats);
        }
        Target& glow = glow_[level];
        glUseProgram(programs_.blur);
        glUniform1i(u_.blurSource, 0);
        glUniform2f(u_.blurStep, kBlurSpread / glow.width, 0);
        // Sideways into the spare picture, then up and down back again: a pass must not read the
        // texture it draws into, and the result has to end in glow_, where the next level and
        // SumGlow read it.
        Pass(scratch_[level], glow, stats);
        glUniform2f(u_.blurStep, 0, kBlurSpread / glow.height);
        Pass(glow, scratch_[level], stats);
    }
}

// With the pass's program in use and its uniforms set.
void PostProcess::Pass(const Target& into, const Target& from, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer);
    glViewport(0, 0, into.width, into.height);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.texture);
    // No attributes are read, but the empty vertex array bound in Finish is needed.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.postPasses;
}

// Into the first level's spare picture, free once every level is blurred.
const PostProcess::Target& PostProcess::SumGlow(const ImageEffects& effects, RenderStats& stats) {
    int levels = std::clamp(effects.bloomLevels, 1, kMaxBloomLevels);
    float weights[kMaxBloomLevels] = {0, 0, 0, 0};
    glUseProgram(programs_.glowSum);
    for (int level = kMaxBloomLevels - 1; level >= 0; --level) {
        glActiveTexture(GL_TEXTURE0 + level);
        // Levels not in use read the first at weight 0, so that no sampler is left unbound.
        glBindTexture(GL_TEXTURE_2D, glow_[level < levels ? level : 0].texture);
        glUniform1i(u_.sumGlow[level], level);
        // The wider levels weigh more, so that the glow reaches well beyond its source.
        float share = static_cast<float>(level + 1) / static_cast<float>(levels * (levels + 1) / 2);
        // The shares add up to 1, so the weights total bloomIntensity for any number of levels:
        // with three they are 1/6, 2/6 and 3/6 of it. A negative intensity counts as 0.
        if (level < levels) weights[level] = std::max(effects.bloomIntensity, 0.0f) * share;
    }
    glUniform4f(u_.sumWeights, weights[0], weights[1], weights[2], weights[3]);
    // Pass binds the first level's glow to unit 0, which is where it already is.
    Pass(scratch_[0], glow_[0], stats);
    return scratch_[0];
}

// Uniforms a variant lacks have location -1, which GL ignores.
void PostProcess::Composite(const Viewport& viewport, const ImageEffects& effects,
                            const Target* glow, uint32_t frame, RenderStats& stats) {
    int wanted = (glow ? kCompositeGlow : 0) | (effects.noise ? kCompositeNoise : 0);
    // A build that fails leaves out what it adds, down to the plain one, which the start built
    // once already (so that it fails now only if the driver has changed its mind).
    int variant = -1;
    // With both wanted, noise is given up first: both, glow alone, noise alone, plain. With fewer
    // wanted some candidates repeat, which costs little as HasComposite remembers failures.
    for (int candidate : {wanted, wanted & ~kCompositeNoise, wanted & ~kCompositeGlow, 0})
        if (HasComposite(candidate)) {
            variant = candidate;
            break;
        }
    // The screen then keeps what it already had.
    if (variant < 0) return;
    const CompositeProgram& program = composites_[variant];
    glBindFramebuffer(GL_FRAMEBUFFER, screen_);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glUseProgram(program.id);
    if (glow) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glow->texture);
        glUniform1i(program.glow, 1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene_.texture);
    glUniform1i(program.scene, 0);
    // Window coordinates count from the screen's corner but the scene picture from the viewport's,
    // so the shader is given the offset between them.
    glUniform2i(program.viewportOrigin, viewport.x, viewport.y);
    glUniform1f(program.saturation, effects.colorCorrection ? effects.saturation : 1.0f);
    glUniform1f(program.grain, Mathf::Clamp01(effects.grain));
    glUniform1f(program.scratches, Mathf::Clamp01(effects.scratches));
    glUniform1ui(program.noiseFrame, frame);
    glUniform2f(program.targetSize, static_cast<float>(viewport.width),
                static_cast<float>(viewport.height));
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.postPasses;
}

}  // namespace engine::gl
