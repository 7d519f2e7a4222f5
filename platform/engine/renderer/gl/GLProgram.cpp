/*
 * Compiles and links GL shader programs, raising ETVError with the caller's name and the GL log
 * when either step fails, and detects Mesa's software rasterisers from the renderer string.
 */
#include "GLProgram.h"

#include "../../TVTypes.h"

namespace tvcore {

namespace {

GLuint Compile(GLenum type, const char* src, const std::string& who) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The zeroed buffer keeps the log terminated even when the driver writes nothing; longer logs
    // are cut to fit.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw ETVError(who + ": shader does not compile: " + log);
  }
  return s;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& who) {
  GLuint v = Compile(GL_VERTEX_SHADER, vertexSource, who);
  GLuint f = 0;
  try {
    f = Compile(GL_FRAGMENT_SHADER, fragmentSource, who);
  } catch (...) {
    glDeleteShader(v);
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Shaders still attached are only marked for deletion and are freed together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw ETVError(who + ": shader does not link: " + log);
  }
  return p;
}

bool SoftwareRasteriser() {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A missing renderer string counts as empty, which gives false.
  const std::string renderer = name ? name : "";
  return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

}  // namespace tvcore
