/*
 * Rasterises glyphs on demand into a shared alpha atlas and caches their placement. Glyph() looks
 * in the cache first; on a miss Rasterise() gets a font from FontFor(), crops the glyph, reserves
 * room through Pack() and copies the pixels. Pack() may call Grow(), which replaces the pixel
 * storage, so atlas pointers must be taken after packing. Once fallback_ is set it stays set, and
 * new glyphs come from BoxGlyph() instead.
 */
#include "engine/ui/font_library.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"

namespace engine::ui {

namespace {

constexpr int INITIAL_ATLAS_SIZE = 512;
constexpr int PADDING = 1;  // keeps neighbouring glyphs from bleeding into each other when sampled

uint64_t GlyphKey(FontFace face, int size, char32_t codepoint) {
  // Code points need 21 bits and sizes up to 400 need 9, so the fields at bits 0, 24 and 40 cannot
  // overlap. The size must be clamped before it gets here.
  return (uint64_t(face) << 40) | (uint64_t(size) << 24) | uint64_t(codepoint);
}

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, FontLibrary::MAX_PIXEL_SIZE); }

}  // namespace

FontLibrary::FontLibrary(std::string regularPath, std::string boldPath)
    : paths_{std::move(regularPath), std::move(boldPath)} {
  // The atlas is set up before the early returns below because box glyphs are packed into it too.
  atlas_.width = atlas_.height = INITIAL_ATLAS_SIZE;
  atlas_.format = UiPixelFormat::Alpha8;
  atlas_.pixels.assign(size_t(INITIAL_ATLAS_SIZE) * INITIAL_ATLAS_SIZE, 0);
  atlas_.version = 1;

  // With an error_code the check returns false on a file system error instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(paths_[0], ec)) {
    Log::Problem("UI: the font " + paths_[0] + " is missing (package fonts-dejavu-core); text is shown as boxes");
    fallback_ = true;
    return;
  }
  if (TTF_Init() != 0) {
    Log::Problem(std::string("UI: the font library did not start (") + TTF_GetError() + "); text is shown as boxes");
    fallback_ = true;
    return;
  }
  ttfStarted_ = true;
  if (!std::filesystem::is_regular_file(paths_[1], ec)) {
    Log::Warning("UI: the bold font " + paths_[1] + " is missing; bold text uses the regular font");
    paths_[1] = paths_[0];
  }
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed before TTF_Quit(), which shuts down the library they depend on.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontLibrary::FontFor(FontFace face, int pixelSize) {
  if (fallback_) return nullptr;
  const auto key = std::make_pair(int(face), pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  const std::string& path = paths_[size_t(face)];
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);  // sizes are points at 72 dpi: pixels
  if (!font) {
    Log::Problem("UI: cannot read the font " + path + " (" + TTF_GetError() + "); text is shown as boxes");
    fallback_ = true;
    return nullptr;
  }
  fonts_.emplace(key, font);
  return font;
}

const GlyphInfo& FontLibrary::Glyph(FontFace face, int pixelSize, char32_t codepoint) {
  pixelSize = ClampSize(pixelSize);
  const uint64_t key = GlyphKey(face, pixelSize, codepoint);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  GlyphInfo info = Rasterise(face, pixelSize, codepoint);
  // A glyph that found no room is cached as well, with its advance but no bitmap, so it isn't
  // tried again. References into an unordered_map survive later insertions.
  return glyphs_.emplace(key, info).first->second;
}

FontMetrics FontLibrary::Metrics(FontFace face, int pixelSize) {
  pixelSize = ClampSize(pixelSize);
  if (TTF_Font* font = FontFor(face, pixelSize)) {
    return {float(TTF_FontAscent(font)), float(TTF_FontDescent(font)), float(TTF_FontLineSkip(font))};
  }
  const float s = float(pixelSize);
  return {std::round(0.8f * s), -std::round(0.2f * s), std::round(1.2f * s)};
}

float FontLibrary::Kerning(FontFace face, int pixelSize, char32_t previous, char32_t next) {
  TTF_Font* font = FontFor(face, ClampSize(pixelSize));
  return font ? float(TTF_GetFontKerningSizeGlyphs32(font, previous, next)) : 0.0f;
}

GlyphInfo FontLibrary::Rasterise(FontFace face, int pixelSize, char32_t codepoint) {
  TTF_Font* font = FontFor(face, pixelSize);
  if (!font) return BoxGlyph(pixelSize, codepoint);
  // A character the font lacks is drawn as U+FFFD, or as '?' if that is lacking too. Glyph() still
  // caches the result under the character asked for.
  if (!TTF_GlyphIsProvided32(font, codepoint)) codepoint = TTF_GlyphIsProvided32(font, 0xFFFD) ? 0xFFFD : U'?';
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance);
  GlyphInfo info;
  info.advance = float(advance);

  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  // The conversion guarantees 32-bit pixels with alpha in the top byte, which the lambda below
  // reads with a shift by 24.
  SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  SDL_FreeSurface(rendered);
  // Without a surface the glyph is blank, but its advance still moves the pen.
  if (!surface) return info;
  auto alpha = [&](int x, int y) {
    // Rows are stepped by pitch, in bytes, since it can be larger than the width of the pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    return uint8_t(row[x] >> 24);
  };
  // Crop to the inked pixels. The surface's column 0 is the pen position (or the glyph's left
  // edge when it reaches left of the pen) and its row 0 is the font's ascent above the baseline.
  int c0 = surface->w, c1 = -1, r0 = surface->h, r1 = -1;
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      if (alpha(x, y) == 0) continue;
      c0 = std::min(c0, x), c1 = std::max(c1, x), r0 = std::min(r0, y), r1 = std::max(r1, y);
    }
  }
  int atlasX = 0, atlasY = 0;
  // c1 is still -1 when nothing is inked, as for a space, and then no atlas room is used. Bounds
  // are inclusive: columns 2 to 9 make a width of 8.
  if (c1 >= 0 && Pack(c1 - c0 + 1, r1 - r0 + 1, atlasX, atlasY)) {
    info.atlasX = atlasX, info.atlasY = atlasY;
    info.width = c1 - c0 + 1, info.height = r1 - r0 + 1;
    // minX counts only when negative, where column 0 lies left of the pen: minX -2 with c0 0 gives
    // -2, while minX 3 with c0 3 gives 3.
    info.left = float(c0 + std::min(0, minX));
    // With an ascent of 19 and ink starting at row 5, the top is 14 above the baseline.
    info.top = float(TTF_FontAscent(font) - r0);
    for (int y = 0; y < info.height; ++y) {
      uint8_t* out = AtlasRow(atlasY + y) + atlasX;
      for (int x = 0; x < info.width; ++x) out[x] = alpha(c0 + x, r0 + y);
    }
    ++atlas_.version;
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return info;
}

// The stand-in font: an outlined box per character, blank for white space.
GlyphInfo FontLibrary::BoxGlyph(int pixelSize, char32_t codepoint) {
  const float s = float(pixelSize);
  GlyphInfo info;
  info.advance = std::max(2.0f, std::round(0.6f * s));
  if (codepoint == U' ' || codepoint == U'\t' || codepoint == 0xA0) return info;
  // Size 20 gives a 10 x 14 box with an advance of 12. The minimums keep an outline at tiny sizes:
  // size 1 still gives 2 x 3.
  const int w = std::max(2, int(std::lround(0.5f * s))), h = std::max(3, int(std::lround(0.7f * s)));
  int x = 0, y = 0;
  if (!Pack(w, h, x, y)) return info;
  for (int row = 0; row < h; ++row) {
    uint8_t* out = AtlasRow(y + row) + x;
    for (int col = 0; col < w; ++col) out[col] = (row == 0 || row == h - 1 || col == 0 || col == w - 1) ? 255 : 0;
  }
  ++atlas_.version;
  info.atlasX = x, info.atlasY = y, info.width = w, info.height = h;
  info.left = std::round(0.05f * s);
  info.top = float(h);
  return info;
}

// Fills the atlas in shelves from left to right, each as high as its tallest glyph. In an empty
// atlas a 10 x 14 glyph lands at (1, 1) and the next one at x = 12, leaving column 11 clear.
bool FontLibrary::Pack(int w, int h, int& x, int& y) {
  while (true) {
    // Coming through here again after Grow() does no harm: the first wrap left shelfHeight_ at 0,
    // so another one doesn't move shelfY_.
    if (shelfX_ + w + PADDING > atlas_.width) {
      shelfY_ += shelfHeight_;
      shelfX_ = 0;
      shelfHeight_ = 0;
    }
    if (w + PADDING <= atlas_.width && shelfY_ + h + PADDING <= atlas_.height) break;
    // The sides double from 512 and so reach 4096 exactly, which ends the loop.
    if (atlas_.width >= MAX_ATLAS_SIZE && atlas_.height >= MAX_ATLAS_SIZE) {
      if (!warnedFull_) Log::Warning("UI: the glyph atlas is full; further new characters are left blank");
      warnedFull_ = true;
      return false;
    }
    Grow();
  }
  x = shelfX_ + PADDING;
  y = shelfY_ + PADDING;
  shelfX_ += w + PADDING;
  shelfHeight_ = std::max(shelfHeight_, h + PADDING);
  return true;
}

// Doubles the shorter side, keeping every glyph where it was (so stored rectangles stay right;
// UVs are worked out from the atlas size when text is drawn).
void FontLibrary::Grow() {
  // Equal sides double the height first: 512 x 512 becomes 512 x 1024, then 1024 x 1024.
  const int newWidth = atlas_.width < atlas_.height ? atlas_.width * 2 : atlas_.width;
  const int newHeight = atlas_.width < atlas_.height ? atlas_.height : atlas_.height * 2;
  std::vector<uint8_t> pixels(size_t(newWidth) * size_t(newHeight), 0);
  for (int row = 0; row < atlas_.height; ++row) {
    // Copied row by row, since a new width changes where each row starts. AtlasRow() still needs
    // the old width here, so the size is updated only after the copy.
    std::copy_n(AtlasRow(row), atlas_.width, &pixels[size_t(row) * size_t(newWidth)]);
  }
  atlas_.pixels.swap(pixels);
  atlas_.width = newWidth;
  atlas_.height = newHeight;
  ++atlas_.version;
}

}  // namespace engine::ui
