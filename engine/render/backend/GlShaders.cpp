#include "engine/render/backend/GlShaders.h"

#include "engine/render/backend/GlProgramCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

namespace engine::gl {

// Every face is flat (one normal for its three corners), so lighting each corner lights the
// whole face exactly, and the pixels only blend colours. The PATTERNED build multiplies in the
// shape's pattern; shapes without one skip the texture entirely.
//
// The fog is worked out at the corners too and blended across the face, which saves the
// software renderers most of a pixel's work. That strays from the exact fog only where a face
// crosses the fog's start or end, by up to a quarter of the face's length over the fog's range,
// so faces long against that range are built with FOG_PER_PIXEL instead. Faces short against it
// are built with FACE_CONSTANT flat: their colour, fog and all, is the last corner's over the whole
// face, which leaves a software renderer nothing to blend across it. Every face has one colour
// and one glow, so this strays from the corner fog only by the fog's change along the face.
const char* const kMeshVertexShader = R"(
#ifndef FACE_CONSTANT
#define FACE_CONSTANT
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aEmissive;
// Per shape drawn: its placement, the placement's normal matrix (worked out once per shape
// rather than per vertex), colour, glow and pattern tiling (in iEmissive.w).
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;  // unit, the way the light travels
uniform vec3 uSunLight;      // colour times intensity
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
// The lamps nearest the camera: position and 1 / range² in each of the first, colour times
// intensity in the second.
uniform int uPointLightCount;
uniform vec4 uPointLights[16];
uniform vec3 uPointLightColors[16];
#ifdef FOG_PER_PIXEL
out vec3 vFromCamera;
#else
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogInverseRange;  // 0 turns the fog off
#endif
// Lit and fogged. Without a pattern the glow is added here too, one value less to carry to
// every pixel; with one, the pattern darkens the lit colour but not the glow (nor the fog,
// which rides with the glow).
FACE_CONSTANT out vec4 vColor;
#ifdef PATTERNED
FACE_CONSTANT out vec3 vEmissive;
out vec2 vPatternPosition;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec3 normal = normalize(iNormalMatrix * aNormal);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, normal.y * 0.5 + 0.5);
    float sun = max(dot(normal, -uSunDirection), 0.0);
    vec3 lamps = vec3(0.0);
    for (int i = 0; i < uPointLightCount; ++i) {
        vec3 toLight = uPointLights[i].xyz - world.xyz;
        float distanceSquared = max(dot(toLight, toLight), 1e-6);
        float left = max(1.0 - distanceSquared * uPointLights[i].w, 0.0);
        float facing = max(dot(normal, toLight) * inversesqrt(distanceSquared), 0.0);
        lamps += uPointLightColors[i] * (left * left * facing);
    }
    vec4 albedo = iColor * aColor;
    vec3 lit = albedo.rgb * (ambient + uSunLight * sun + lamps);
    vec3 emissive = iEmissive.rgb + aEmissive.rgb;
#ifdef FOG_PER_PIXEL
    vFromCamera = world.xyz - uCameraPosition;
    float unfogged = 1.0;
    vec3 fogged = vec3(0.0);
#else
    float fog = clamp((length(world.xyz - uCameraPosition) - uFogStart) * uFogInverseRange,
                      0.0, 1.0);
    float unfogged = 1.0 - fog;
    vec3 fogged = uFogColor * fog;
#endif
#ifndef PATTERNED
    vColor = vec4((lit + emissive) * unfogged + fogged, albedo.a);
#else
    vColor = vec4(lit * unfogged, albedo.a);
    vEmissive = emissive * unfogged + fogged;
    // The pattern lies across the face's main direction in the mesh's own axes, so that it
    // sticks to a moving shape; faces are flat, so all three corners choose alike.
    vec3 facing = abs(aNormal);
    vec2 across = facing.x >= facing.y && facing.x >= facing.z ? aPosition.zy
                : (facing.y >= facing.z ? aPosition.xz : aPosition.xy);
    vPatternPosition = across * iEmissive.w;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragmentShader = R"(
#ifndef FACE_CONSTANT
#define FACE_CONSTANT
#endif
FACE_CONSTANT in vec4 vColor;
#ifdef PATTERNED
FACE_CONSTANT in vec3 vEmissive;
in vec2 vPatternPosition;
uniform sampler2D uPattern;
#endif
#ifdef FOG_PER_PIXEL
in vec3 vFromCamera;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogInverseRange;
#endif
out vec4 fragColor;
void main() {
    vec3 color = vColor.rgb;
#ifdef PATTERNED
    color = color * texture(uPattern, vPatternPosition).rgb + vEmissive;
#endif
#ifdef FOG_PER_PIXEL
    float fog = clamp((length(vFromCamera) - uFogStart) * uFogInverseRange, 0.0, 1.0);
    color = mix(color, uFogColor, fog);
#endif
    fragColor = vec4(color, vColor.a);
}
)";

const char* const kEffectVertexShader = R"(
layout(location = 0) in vec3 aPosition;  // in the world
layout(location = 1) in vec2 aCorner;    // -1..1 across the quad (or the ribbon, in y)
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uFogStart;
uniform float uFogInverseRange;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vFog = clamp((length(aPosition - uCameraPosition) - uFogStart) * uFogInverseRange, 0.0, 1.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kEffectFragmentShader = R"(
in vec2 vCorner;
in vec4 vColor;
in float vFog;
uniform float uSolidInside;  // the part of the radius that is fully opaque before it fades
uniform float uFadeInFog;    // 1: fades out in fog (glows, shadows); 0: takes the fog colour
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(uSolidInside, 1.0, length(vCorner));
    vec3 rgb = mix(mix(vColor.rgb, uFogColor, vFog), vColor.rgb, uFadeInFog);
    float alpha = vColor.a * edge * mix(1.0, 1.0 - vFog, uFadeInFog);
    fragColor = vec4(rgb, alpha);
}
)";

const char* const kSkyVertexShader = R"(
uniform mat4 uClipToDirection;  // inverse of projection times the view's rotation
uniform vec2 uCorners[5];       // the part of the viewport above the horizon, convex
out vec4 vFarPoint;
void main() {
    // A fan of triangles over the corners, on the far plane, so that the depth test leaves
    // only the pixels that nothing opaque covers.
    int triangle = gl_VertexID / 3, corner = gl_VertexID - triangle * 3;
    vec2 position = uCorners[corner == 0 ? 0 : triangle + corner];
    // The homogeneous point is linear across the screen; only its division is per pixel.
    vFarPoint = uClipToDirection * vec4(position, 1.0, 1.0);
    gl_Position = vec4(position, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(
in vec4 vFarPoint;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(vFarPoint.xyz / vFarPoint.w);
    float up = clamp(direction.y, 0.0, 1.0);
    float blend = 1.0 - (1.0 - up) * (1.0 - up);
    fragColor = vec4(mix(uHorizon, uTop, blend), 1.0);
}
)";

namespace {

const char* VersionLine() {
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\n";
}

// ES asks for a default float precision in fragment shaders; desktop GLSL has no need of it.
const char* const kPrelude = R"(
#ifdef GL_ES
precision highp float;
precision highp int;
#endif
)";

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(std::max(length, 1)), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint CompileShader(GLenum stage, const char* defines, const char* source, const std::string& what,
                     std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {VersionLine(), kPrelude, defines, source};
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    error = what + " does not compile: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

unsigned BuildProgram(const char* vertexSource, const char* fragmentSource, const char* label,
                      std::string& error, const char* defines) {
    const ProgramSources sources{VersionLine(), kPrelude, defines, vertexSource, fragmentSource};
    if (unsigned kept = LoadKeptProgram(sources)) return kept;
    std::string name = label;
    GLuint vertex =
        CompileShader(GL_VERTEX_SHADER, defines, vertexSource, name + " vertex shader", error);
    if (!vertex) return 0;
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, defines, fragmentSource,
                                    name + " fragment shader", error);
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    AskForKeepableBinary(program);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        CountCompiledProgram();
        KeepProgram(sources, program);
        return program;
    }
    error = name + " program does not link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return 0;
}

}  // namespace engine::gl
