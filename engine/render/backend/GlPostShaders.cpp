// The image effects' shaders, in the subset that GLSL 3.30 core and GLSL ES 3.00 share.

#include "engine/render/backend/GlShaders.h"

namespace engine::gl {

// Turns a camera's drawn picture into the finished image in steps: bright part, smaller copies,
// blur, one weighted glow, then the last pass. That pass adds the glow before the saturation mix,
// so the glow greys with the picture, and lays the noise on after it, so the noise keeps its
// strength. The sources have no version line; it must be put before them. Vertices come from
// gl_VertexID alone, so a draw needs three vertices and no attributes: ids 0, 1 and 2 give the
// three corners, and vUv runs 0 to 1 across the visible part.
const char* const kFullScreenVertexShader = R"(
out vec2 vUv;
void main() {
    // One triangle that covers the whole target: (-1,-1), (3,-1), (-1,3).
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The offsets need linear filtering: one source pixel either way from the middle of a 4 x 4 block
// is a corner where four pixels meet, so each tap is already a 2 x 2 average. The threshold comes
// off after averaging, channel by channel: a lone white pixel on black averages 1/16, and a
// threshold of 0.5 leaves nothing of it.
const char* const kBrightPassFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceTexel;  // one source pixel in texture coordinates
uniform float uThreshold;
out vec4 fragColor;
void main() {
    // Four bilinear taps average the 4 x 4 source pixels under this quarter-size pixel, so that
    // thin bright lines are not lost between samples.
    vec2 d = uSourceTexel;
    vec3 c = texture(uSource, vUv + vec2(-d.x, -d.y)).rgb;
    c += texture(uSource, vUv + vec2(d.x, -d.y)).rgb;
    c += texture(uSource, vUv + vec2(-d.x, d.y)).rgb;
    c += texture(uSource, vUv + vec2(d.x, d.y)).rgb;
    fragColor = vec4(max(c * 0.25 - vec3(uThreshold), vec3(0.0)), 1.0);
}
)";

// The same four taps without a threshold, which would otherwise darken the glow again at each
// level. With a target half the source's size, neighbouring pixels' 4 x 4 blocks overlap by half,
// which keeps small bright spots from flickering as they move.
const char* const kDownsampleFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uSourceTexel;
out vec4 fragColor;
void main() {
    vec2 d = uSourceTexel;
    vec3 c = texture(uSource, vUv + vec2(-d.x, -d.y)).rgb;
    c += texture(uSource, vUv + vec2(d.x, -d.y)).rgb;
    c += texture(uSource, vUv + vec2(-d.x, d.y)).rgb;
    c += texture(uSource, vUv + vec2(d.x, d.y)).rgb;
    fragColor = vec4(c * 0.25, 1.0);
}
)";

const char* const kBlurFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // one pixel along the blur's direction, in texture coordinates
out vec4 fragColor;
void main() {
    // Nine Gaussian taps in five bilinear fetches: each side pair of taps is read as one
    // sample between them, weighted by their sum.
    vec3 c = texture(uSource, vUv).rgb * 0.2270270270;
    c += texture(uSource, vUv + uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv - uStep * 1.3846153846).rgb * 0.3162162162;
    c += texture(uSource, vUv + uStep * 3.2307692308).rgb * 0.0702702703;
    c += texture(uSource, vUv - uStep * 3.2307692308).rgb * 0.0702702703;
    fragColor = vec4(c, 1.0);
}
)";

// Smaller levels are stretched to the target through vUv. Every sampler is read even at weight 0,
// and the target must not be one of the four sources, since a draw cannot read the picture it
// writes.
const char* const kGlowSumFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uGlow0;
uniform sampler2D uGlow1;
uniform sampler2D uGlow2;
uniform sampler2D uGlow3;
uniform vec4 uGlowWeights;  // per blur level, 0 for the levels not in use
out vec4 fragColor;
void main() {
    vec3 c = texture(uGlow0, vUv).rgb * uGlowWeights.x + texture(uGlow1, vUv).rgb * uGlowWeights.y
           + texture(uGlow2, vUv).rgb * uGlowWeights.z + texture(uGlow3, vUv).rgb * uGlowWeights.w;
    fragColor = vec4(c, 1.0);
}
)";

// Built with GLOW and NOISE defined as the effects in use ask, so that an effect left off costs
// no work per pixel.
const char* const kCompositeFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uScene;    // of the viewport's size: read pixel for pixel
uniform ivec2 uViewportOrigin;
#ifdef GLOW
uniform sampler2D uGlow;     // all blur levels, weighted
#endif
uniform float uSaturation;   // 1 as drawn, 0 grey
out vec4 fragColor;

#ifdef NOISE
uniform float uGrain;
uniform float uScratches;
uniform uint uNoiseFrame;    // changes every frame, so the noise moves
uniform vec2 uTargetSize;    // in pixels

// Integer hashing gives the same noise on every GPU, unlike sin() tricks.
uint Hash(uint x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
float Random01(uint x) {
    return float(Hash(x) & 0xffffu) / 65535.0;
}

float Scratches(vec2 pixel) {
    float light = 0.0;
    for (uint i = 0u; i < 3u; ++i) {
        uint seed = uNoiseFrame * 3u + i;
        if (Random01(seed * 7919u + 17u) < 0.35) continue;  // not every line shows every frame
        float x = Random01(seed * 104729u + 3u) * uTargetSize.x;
        float along = Random01(uint(pixel.y * 0.25) + seed * 31u);  // broken up along its length
        light += (1.0 - smoothstep(0.0, 1.2, abs(pixel.x - x))) * step(0.25, along);
    }
    return light;
}
#endif

void main() {
    vec3 c = texelFetch(uScene, ivec2(gl_FragCoord.xy) - uViewportOrigin, 0).rgb;
#ifdef GLOW
    c += texture(uGlow, vUv).rgb;
#endif
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, uSaturation);
#ifdef NOISE
    vec2 position = vUv * uTargetSize;  // pixels from the viewport's corner
    uvec2 pixel = uvec2(position);
    float grain = Random01(pixel.x * 1973u + pixel.y * 9277u + uNoiseFrame * 26699u) - 0.5;
    c += vec3(grain * uGrain * 2.0 + Scratches(position) * uScratches);
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace engine::gl
