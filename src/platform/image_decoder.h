#pragma once
// Turning downloaded bytes into a picture the UI can draw. The bytes come from a server, so the
// size is read from the header before anything is decoded: a picture larger than the limit (or
// bytes that are no PNG or JPEG at all) is refused with the reason, never decoded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"

namespace platform {

struct ImageLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
};

// An RGBA picture, or nothing with `error` saying why.
std::optional<engine::ui::UiBitmap> DecodeImage(const std::vector<std::uint8_t>& bytes, std::string& error,
                                                ImageLimits limits = {});

}  // namespace platform
