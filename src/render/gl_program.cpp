/*
 * Owns the OpenGL objects the renderer draws with: shader programs, vertex buffers and textures.
 * Each wrapper deletes its objects in its destructor, so it must be destroyed while the GL context
 * is still current. Programs report build failures as text, while buffers and textures are
 * refilled in place under the same GL names.
 */
#include "render/gl_program.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {
GLuint Compile(GLenum type, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  // Skipped when the vertex shader failed, so error still holds that first log.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = std::string(name) + " shader: " + error;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion and lives until the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string(name) + " program: " + log;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

void GlProgram::Set(const char* name, const engine::Matrix4& m) const {
  glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

GlGeometry::~GlGeometry() {
  // GL ignores zero names here, so a geometry that was never created is fine.
  GLuint buffers[3] = {vertices, indices, instances};
  glDeleteBuffers(3, buffers);
  if (vao) glDeleteVertexArrays(1, &vao);
}

void GlGeometry::Create() {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vertices);
  glGenBuffers(1, &indices);
  glGenBuffers(1, &instances);
}

// Replaces the buffer's contents from the start and leaves it bound. The capacity must be the one
// kept for this buffer. It at least doubles when exceeded, which keeps reallocations rare: from
// 1000 bytes, a need of 1200 gives 2000 and a need of 5000 gives 5000.
void GlGeometry::Stream(GLenum target, GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

GlTexture::~GlTexture() {
  if (id) glDeleteTextures(1, &id);
}

// Zeroing the source's id leaves a single owner, so the texture is deleted once.
GlTexture::GlTexture(GlTexture&& other) noexcept : id(other.id), width(other.width), height(other.height) { other.id = 0; }

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    if (id) glDeleteTextures(1, &id);
    id = other.id, width = other.width, height = other.height;
    other.id = 0;
  }
  return *this;
}

void GlTexture::Upload(int w, int h, const void* pixels, bool singleChannel, bool smooth) {
  if (!id) glGenTextures(1, &id);
  width = w, height = h;
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed: a single-channel row 5 pixels wide takes 5 bytes, where GL's default
  // alignment of 4 would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, singleChannel ? GL_R8 : GL_RGBA8, w, h, 0, singleChannel ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
  // No mipmaps are uploaded, so the minifying filter must be one that needs none; GL's default
  // would leave the texture incomplete.
  const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace render
