/*
 * Keeps one heap-allocated Template per name, so a template's address stays the same while other
 * entries come and go.
 */
#include "engine/core/template.h"

namespace engine {

const Template& TemplateLibrary::Register(const std::string& name, Template::Builder build) {
  auto it = templates_.find(name);
  if (it != templates_.end()) {
    *it->second = Template(name, std::move(build));
    return *it->second;
  }
  auto [inserted, ok] = templates_.emplace(name, std::make_unique<Template>(name, std::move(build)));
  return *inserted->second;
}

// Takes the view straight to the map's transparent comparator; an unknown name gives null.
const Template* TemplateLibrary::Find(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

}  // namespace engine
