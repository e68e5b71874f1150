/*
 * Loads named lists of weapon templates from JSON and deals them out at random. Find keeps each
 * loaded group in a static map, so callers asking for the same name share one group and draw from
 * the same bag of indices.
 */
#include "weapons/weapon_user_group.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/assets/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/template.h"

namespace hh {

const engine::Template* WeaponUserGroup::GetRandomWeaponUser() {
  if (WeaponUsers.empty()) return nullptr;
  // Refilled only once it is empty. With three weapons, the first three draws give each list entry
  // once; the fourth refills the bag and may repeat the third.
  if (availables.empty()) {
    for (int i = 0; i < static_cast<int>(WeaponUsers.size()); ++i) availables.push_back(i);
  }
  const int k = engine::Random::Range(0, static_cast<int>(availables.size()));
  const int index = availables[static_cast<size_t>(k)];
  // Each index is in the bag only once, so the search finds exactly the entry just drawn.
  availables.erase(std::find(availables.begin(), availables.end(), index));
  return WeaponUsers[static_cast<size_t>(index)];
}

bool WeaponUserGroup::FromJson(const nlohmann::json& json, const engine::TemplateLibrary& templates,
                               WeaponUserGroup& out, std::string& error) {
  auto it = json.is_object() ? json.find("WeaponUsers") : json.end();
  if (it == json.end() || !it->is_array()) {
    error = "field 'WeaponUsers' must be a list of template names";
    return false;
  }
  // Built aside and moved out only at the end, so a bad name halfway through leaves out untouched.
  WeaponUserGroup group;
  for (const auto& name : *it) {
    const engine::Template* found = name.is_string() ? templates.Find(name.get<std::string>()) : nullptr;
    if (!found) {
      error = "'WeaponUsers' names no template " + engine::json_check::Describe(name);
      return false;
    }
    group.WeaponUsers.push_back(found);
  }
  out = std::move(group);
  return true;
}

WeaponUserGroup* WeaponUserGroup::Find(const std::string& name, const engine::TemplateLibrary& templates) {
  // The groups keep plain template pointers for the rest of the run, so the templates must live as
  // long.
  static std::map<std::string, std::unique_ptr<WeaponUserGroup>> groups;
  if (auto found = groups.find(name); found != groups.end()) return found->second.get();
  const auto file = engine::Content::DataFile("weapons/" + name);
  std::string error;
  const auto json = engine::Content::ReadJson(file, error);
  auto group = std::make_unique<WeaponUserGroup>();
  if (!json || !FromJson(*json, templates, *group, error)) {
    // The file name is added only when the JSON was read and its content was refused; a read error
    // is logged as it came.
    engine::Log::Problem((json ? file.string() + ": " : std::string()) + error);
    // A failure is not stored, so the next call with this name reads the file again.
    return nullptr;
  }
  return groups.emplace(name, std::move(group)).first->second.get();
}

}  // namespace hh
