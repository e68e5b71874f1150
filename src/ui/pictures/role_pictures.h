#pragma once
// The portraits of the roles (named like the role: "Human", "Kira", ...) and the pictures of the
// weapons a human can be handed (named like the weapon user's template: "weapon_pistol", ...),
// in their own colours.

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/draw_list.h"

namespace hh::pictures {

std::vector<std::pair<std::string, engine::ui::UiBitmap>> RolePictures();

}  // namespace hh::pictures
