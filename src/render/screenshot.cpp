/*
 * Moves 8-bit RGB pictures between the GL framebuffer, memory and PNG files, with rows packed
 * without padding. The two PNG functions return false and leave a message in error when they fail.
 */
#include "render/screenshot.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstring>

namespace render {

Picture ReadFramebuffer(int width, int height) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width * height * 3));
  // The default alignment of 4 would pad a 5-pixel row from 15 to 16 bytes and overrun the buffer
  // sized above.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; pictures are stored from the top.
  picture.rgb.resize(bottomUp.size());
  const size_t row = static_cast<size_t>(width * 3);
  for (int y = 0; y < height; ++y) {
    // With height 4, y 0 copies GL row 3 and y 3 copies GL row 0.
    std::memcpy(&picture.rgb[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  }
  return picture;
}

bool WritePng(const Picture& picture, const std::filesystem::path& file, std::string& error) {
  if (picture.width <= 0 || picture.height <= 0) {
    error = "nothing to write";
    return false;
  }
  if (!stbi_write_png(file.string().c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& file, Picture& out, std::string& error) {
  int channels = 0;
  // Asking for 3 channels makes stb convert grey or alpha images to RGB, so three bytes a pixel
  // holds whatever channels reports.
  stbi_uc* pixels = stbi_load(file.string().c_str(), &out.width, &out.height, &channels, 3);
  if (!pixels) {
    error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    return false;
  }
  out.rgb.assign(pixels, pixels + static_cast<size_t>(out.width * out.height * 3));
  stbi_image_free(pixels);
  return true;
}

}  // namespace render
