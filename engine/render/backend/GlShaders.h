#pragma once
// The renderer's shader programs and how they are built. Internal to engine/render.
//
// The sources are written in the subset that GLSL 3.30 core and GLSL ES 3.00 share; the
// version line is chosen at build time from the context, and ES precision sits behind GL_ES.

#include <string>

namespace engine::gl {

// Lit, fogged shapes, drawn instanced: attributes 0-3 are the vertex's position, face normal,
// colour and glow; 4-12 the instance's placement (4 columns), normal matrix (3 columns),
// colour, and glow with its pattern tiling. Built with kPatternedDefine for shapes that wear
// a pattern, with kFogPerPixelDefine for faces too long to be fogged at their corners, and with
// kFogPerFaceDefine for faces short enough to take one corner's colour and fog all over.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
inline constexpr const char* kPatternedDefine = "#define PATTERNED 1\n";
inline constexpr const char* kFogPerPixelDefine = "#define FOG_PER_PIXEL 1\n";
inline constexpr const char* kFogPerFaceDefine = "#define FACE_CONSTANT flat\n";
// Soft camera-facing quads, ribbons and ground discs in world space: attribute 0 is the
// position, 1 the corner (-1..1), 2 the colour.
extern const char* const kEffectVertexShader;
extern const char* const kEffectFragmentShader;
// The sky gradient, drawn with no attributes as a fan over the part of the viewport above the
// horizon, on the far plane after the opaque shapes.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
// Image effects: one triangle over the target with no attributes (vUv 0..1 across it).
extern const char* const kFullScreenVertexShader;
// The glowing part of the picture at a quarter of its size.
extern const char* const kBrightPassFragmentShader;
// A copy, filtered down to the target's size.
extern const char* const kDownsampleFragmentShader;
// One direction of a Gaussian blur.
extern const char* const kBlurFragmentShader;
// The blur levels, weighted, added up into one glow.
extern const char* const kGlowSumFragmentShader;
// The picture, its glow, colour correction and film noise, onto the screen.
extern const char* const kCompositeFragmentShader;

// Compiles and links a program for the current context, with `defines` (whole lines) ahead of
// both sources; 0 with `error` set on failure. A program kept from an earlier run (see
// ProgramCache.h) is loaded instead, and a freshly linked one is kept.
unsigned BuildProgram(const char* vertexSource, const char* fragmentSource, const char* label,
                      std::string& error, const char* defines = "");

}  // namespace engine::gl
