#pragma once
// What the screenshot tests share: run the real desktop loop on an engine for some frames in a
// window of the test's size, read back the PNG it wrote (into the build folder, for a person
// to look at), and count the pixels of a kind in a part of the picture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "render/desktop.h"
#include "render/screenshot.h"

namespace render_test {

inline constexpr int WIDTH = 640;
inline constexpr int HEIGHT = 360;

struct Rgb {
  float r, g, b;
  float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

inline Rgb At(const render::Picture& p, int x, int y) {
  const uint8_t* px = &p.rgb[static_cast<size_t>((y * p.width + x) * 3)];
  return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
}

// Pixels of the box [x0, x1) x [y0, y1) (clipped to the picture) that pass `test`.
template <class Test>
int Count(const render::Picture& p, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x) n += test(At(p, x, y)) ? 1 : 0;
  }
  return n;
}

// The file is named after the video driver too, so the offscreen and the Xvfb runs, which CTest
// may start side by side, never share one.
inline render::Picture RunAndRead(engine::Engine& engine, const std::string& name, int frames,
                                  std::function<void()> beforeFrame = {}, int width = WIDTH, int height = HEIGHT) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  render::DesktopOptions options;
  options.screenshot = std::filesystem::path(HH_TEST_OUTPUT_DIR) / (std::string(driver ? driver : "default") + "_" + name);
  options.frames = frames;
  options.width = width;
  options.height = height;
  options.fullscreen = false;
  options.beforeFrame = std::move(beforeFrame);
  std::filesystem::remove(options.screenshot);
  EXPECT_EQ(render::RunDesktop(engine, options), render::DESKTOP_OK);
  render::Picture picture;
  std::string error;
  EXPECT_TRUE(render::ReadPng(options.screenshot, picture, error)) << error;
  return picture;
}

}  // namespace render_test
