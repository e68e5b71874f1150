#pragma once
// Textures of short texts for billboards (names, numbers over heads), rendered with the DejaVu
// font the game depends on. Each distinct text is rendered once and kept while it is in use.

#include <map>
#include <string>

#include "render/gl_program.h"

typedef struct _TTF_Font TTF_Font;

namespace render {

class TextTextures {
 public:
  TextTextures() = default;
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // Opens the font; false (billboard texts are then skipped) when it cannot be found.
  bool Open(std::string& error);
  // The texture of `text`, or null when there is no font or the text cannot be drawn.
  const GlTexture* Get(const std::string& text);
  // Drops textures not asked for since the last call (once per frame).
  void EndFrame();

 private:
  struct Entry {
    GlTexture texture;
    bool used = false;
  };
  TTF_Font* font_ = nullptr;
  bool initialised_ = false;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace render
