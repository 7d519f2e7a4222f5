#pragma once
// Shader programs of the GL renderers.
#include <epoxy/gl.h>

#include <string>

namespace tvcore {

// Whether the current context draws on the processor (Mesa's llvmpipe or softpipe), where
// every pixel shaded costs the game's own time.
bool SoftwareRasteriser();

// Compiles and links a vertex and a fragment shader into a program. A shader that does not
// compile or a program that does not link raises ETVError with `who` and the GL log.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& who);

}  // namespace tvcore
