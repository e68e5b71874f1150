#pragma once
// The skin table: the pictures that dress human and monster models. Only the list sizes matter
// to the skin draws of computer characters; the cosmetics shop reads the rest.

#include <string>
#include <vector>

namespace hh {

struct DataTextureSkin {
  std::vector<std::string> skinTextures;       // human skins
  std::vector<std::string> skinTextureKiller;  // monster skins
};

}  // namespace hh
