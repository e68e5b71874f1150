#pragma once
// Text rendering's raw material: DejaVu Sans (regular and bold) from the Debian font package,
// rasterised glyph by glyph, at the pixel size a text is shown at, into one alpha atlas that
// grows as new glyphs are needed. Layout asks here for glyph metrics, kerning and line metrics.
// Works without any video device. When the font files are missing the library says so once
// and draws every character as a small box, so screens still work (and can be tested).

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/ui/draw_list.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

enum class FontFace : uint8_t { Regular, Bold };

struct GlyphInfo {
  int atlasX = 0, atlasY = 0;  // pixel rectangle in the atlas (empty for blank glyphs)
  int width = 0, height = 0;
  float left = 0;     // left edge of the bitmap from the pen position
  float top = 0;      // top edge of the bitmap above the baseline
  float advance = 0;  // pen movement
};

struct FontMetrics {
  float ascent = 0;      // above the baseline
  float descent = 0;     // below the baseline (negative)
  float lineHeight = 0;  // baseline to baseline
};

inline constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* DEFAULT_BOLD_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr int MAX_ATLAS_SIZE = 4096;

class FontLibrary {
 public:
  FontLibrary(std::string regularPath = DEFAULT_FONT_PATH, std::string boldPath = DEFAULT_BOLD_FONT_PATH);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Pixel sizes are clamped to 1..MAX_PIXEL_SIZE.
  const GlyphInfo& Glyph(FontFace face, int pixelSize, char32_t codepoint);
  FontMetrics Metrics(FontFace face, int pixelSize);
  float Kerning(FontFace face, int pixelSize, char32_t previous, char32_t next);

  const UiBitmap& atlas() const { return atlas_; }
  bool usingFallback() const { return fallback_; }

  static constexpr int MAX_PIXEL_SIZE = 400;

 private:
  TTF_Font* FontFor(FontFace face, int pixelSize);
  GlyphInfo Rasterise(FontFace face, int pixelSize, char32_t codepoint);
  GlyphInfo BoxGlyph(int pixelSize, char32_t codepoint);
  // Reserves a w x h area; false when the atlas is at its largest and full.
  bool Pack(int w, int h, int& x, int& y);
  void Grow();
  uint8_t* AtlasRow(int y) { return &atlas_.pixels[size_t(y) * size_t(atlas_.width)]; }

  std::string paths_[2];
  bool fallback_ = false;
  bool ttfStarted_ = false;
  bool warnedFull_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;  // (face, size)
  std::unordered_map<uint64_t, GlyphInfo> glyphs_;
  UiBitmap atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine::ui
