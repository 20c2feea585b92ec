#pragma once
// The renderer's shader programs and how they are built. Internal to engine/render.
//
// The sources are written in the subset that GLSL 3.30 core and GLSL ES 3.00 share; the
// version line is chosen at build time from the context, and ES precision sits behind GL_ES.

#include <string>

namespace engine::gl {

// Lit, fogged shapes: attribute 0 is the position, 1 the face normal.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// The sky gradient, drawn as one triangle over the viewport with no attributes.
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

// Compiles and links a program for the current context; 0 with `error` set on failure.
unsigned BuildProgram(const char* vertexSource, const char* fragmentSource, const char* label,
                      std::string& error);

}  // namespace engine::gl
