/*
 * Decodes PNG or JPEG bytes into an RGBA bitmap with stb_image. The checks run from cheap to
 * costly, and the first that fails fills error and returns nothing; on success error is left
 * untouched.
 */
#include "platform/image_decoder.h"

#include <cstring>

// Private to this file: the drawing layer compiles its own copy for screenshots.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace platform {

std::optional<engine::ui::UiBitmap> DecodeImage(const std::vector<std::uint8_t>& bytes, std::string& error,
                                                ImageLimits limits) {
  // stb_image takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) {
    error = bytes.empty() ? "no bytes" : "too many bytes";
    return std::nullopt;
  }
  const int length = static_cast<int>(bytes.size());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    error = "not a PNG or JPEG picture";
    return std::nullopt;
  }
  // Each side is checked on its own and the limit is inclusive. With the defaults 2048 x 2048
  // passes, which is 16 MiB of RGBA, and 2049 x 1 is refused.
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
    error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " is larger than allowed";
    return std::nullopt;
  }
  // The final 4 forces four channels whatever the file holds, which the copy size below relies on.
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!pixels) {
    error = std::string("the picture cannot be decoded: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?");
    return std::nullopt;
  }
  engine::ui::UiBitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.format = engine::ui::UiPixelFormat::Rgba8;
  bitmap.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  return bitmap;
}

}  // namespace platform
