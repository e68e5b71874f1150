/*
 * Renders texts to white textures on demand and caches them by their string. Open comes first;
 * without a font, Get returns null. Get marks entries as used, and EndFrame drops the unmarked
 * ones and clears the marks, so a returned pointer may be kept only until EndFrame.
 */
#include "render/text_textures.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

namespace render {

namespace {
constexpr int POINT_SIZE = 48;
constexpr const char* FONT_FILES[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
}  // namespace

TextTextures::~TextTextures() {
  entries_.clear();
  // The font must be closed before TTF_Quit shuts the library down.
  if (font_) TTF_CloseFont(font_);
  if (initialised_) TTF_Quit();  // the font library counts its users
}

bool TextTextures::Open(std::string& error) {
  if (TTF_Init() != 0) {
    error = std::string("font library: ") + TTF_GetError();
    return false;
  }
  // Set before the font search, so the destructor still balances TTF_Init when no font opens.
  initialised_ = true;
  for (const char* file : FONT_FILES) {
    if (!std::filesystem::exists(file)) continue;
    font_ = TTF_OpenFont(file, POINT_SIZE);
    if (font_) return true;
  }
  error = "no DejaVu font found (install fonts-dejavu-core); billboard texts are not shown";
  return false;
}

const GlTexture* TextTextures::Get(const std::string& text) {
  if (!font_ || text.empty()) return nullptr;
  auto it = entries_.find(text);
  if (it == entries_.end()) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return nullptr;
    // On little-endian machines this format lies in memory as R, G, B, A bytes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    Entry entry;
    SDL_LockSurface(rgba);
    // SDL may pad rows, so GL is told the real row length in pixels, then reset to 0 for later
    // uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    entry.texture.Upload(rgba->w, rgba->h, rgba->pixels, false, true);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    it = entries_.emplace(text, std::move(entry)).first;
  }
  it->second.used = true;
  return &it->second.texture;
}

void TextTextures::EndFrame() {
  // Erasing must precede the reset, or every entry would go.
  std::erase_if(entries_, [](const auto& e) { return !e.second.used; });
  for (auto& [text, entry] : entries_) entry.used = false;
}

}  // namespace render
