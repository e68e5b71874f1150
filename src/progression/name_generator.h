#pragma once
// The names shown over computer-controlled characters, so that a match's crowd reads like other
// players. NameUtil draws from this list; it must hold more names than a match has computer
// characters.

#include <array>
#include <string_view>

namespace hh {

class NameGenerator {
 public:
  static constexpr int NAME_COUNT = 154;
  static const std::array<std::string_view, NAME_COUNT> Names;
};

}  // namespace hh
