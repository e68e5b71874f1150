#pragma once
// A list of weapon models handed out at random without repeats: the role-choice screen shows one
// per card. The bag of indices not yet handed out lives with the group for the whole run, so it
// carries over from one match to the next.
//
//   content/data/weapons/<Name>.json: { "kind": "WeaponUserGroup", "WeaponUsers": ["weapon_pistol", ...] }

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class Template;
class TemplateLibrary;
}  // namespace engine

namespace hh {

class WeaponUserGroup {
 public:
  std::vector<const engine::Template*> WeaponUsers;
  std::vector<int> availables;

  // Null when the group is empty.
  const engine::Template* GetRandomWeaponUser();

  // The group of that name from the content, read once; null (logged) when missing or malformed.
  static WeaponUserGroup* Find(const std::string& name, const engine::TemplateLibrary& templates);
  // Reads a group; false with `error` set when a named template does not exist.
  static bool FromJson(const nlohmann::json& json, const engine::TemplateLibrary& templates, WeaponUserGroup& out,
                       std::string& error);
};

}  // namespace hh
