#pragma once
// Small owners of OpenGL objects: a shader program compiled from source, and buffers/vertex
// arrays released with their owner. The context must be current while they live.

#include <epoxy/gl.h>

#include <string>

#include "engine/math/math.h"

namespace render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with `error` set (the compiler's log) on failure.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  void Set(const char* name, int value) const { glUniform1i(Uniform(name), value); }
  void Set(const char* name, float value) const { glUniform1f(Uniform(name), value); }
  void Set(const char* name, const engine::Vector2& v) const { glUniform2f(Uniform(name), v.x, v.y); }
  void Set(const char* name, const engine::Vector3& v) const { glUniform3f(Uniform(name), v.x, v.y, v.z); }
  void Set(const char* name, const engine::Vector4& v) const { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
  void Set(const char* name, const engine::Matrix4& m) const;

 private:
  GLuint program_ = 0;
};

// A vertex array with its buffers.
struct GlGeometry {
  GLuint vao = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLuint instances = 0;
  GLsizei indexCount = 0;
  size_t instanceCapacity = 0;  // bytes allocated in `instances`

  GlGeometry() = default;
  ~GlGeometry();
  GlGeometry(const GlGeometry&) = delete;
  GlGeometry& operator=(const GlGeometry&) = delete;
  void Create();
  // Uploads `bytes` into `buffer`, growing it (never shrinking) as needed.
  static void Stream(GLenum target, GLuint buffer, const void* data, size_t bytes, size_t& capacity);
};

struct GlTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  GlTexture() = default;
  ~GlTexture();
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  // Uploads RGBA8 (or one channel when `singleChannel`) pixels, row 0 first.
  void Upload(int w, int h, const void* pixels, bool singleChannel, bool smooth);
};

}  // namespace render
