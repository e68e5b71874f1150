#include "engine/assets/level_file.h"

namespace engine {

LevelFile::LevelFile(std::string file, const Json& root) : file_(std::move(file)) {
  const auto objects = root.find("objects");
  if (!root.is_object() || objects == root.end() || !objects->is_array()) {
    problems_.push_back(file_ + ": expected an object with an \"objects\" list");
    return;
  }
  for (const Json& description : *objects) Add(description, "");
}

void LevelFile::Add(const Json& description, const std::string& parentPath) {
  if (!description.is_object()) return;  // the loader reports it
  const std::string name = description.value("name", std::string("GameObject"));
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  if (byPath_.count(path)) {
    // A reference by path would reach only the first of the two.
    problems_.push_back(Problem(path, "name", "another object at the same place has this name"));
    return;
  }
  Object object{path, &description, {}};
  if (const auto components = description.find("components"); components != description.end()) {
    if (components->is_array()) {
      for (const Json& c : *components) {
        if (c.is_object() && c.contains("type") && c["type"].is_string()) object.components.push_back(&c);
      }
    }
  }
  byPath_[path] = objects_.size();
  objects_.push_back(std::move(object));
  if (const auto children = description.find("children"); children != description.end() && children->is_array()) {
    for (const Json& child : *children) Add(child, path);
  }
}

const LevelFile::Object* LevelFile::Find(std::string_view path) const {
  const auto it = byPath_.find(path);
  return it == byPath_.end() ? nullptr : &objects_[it->second];
}

std::vector<LevelFile::Use> LevelFile::Components(std::string_view type) const {
  std::vector<Use> uses;
  for (const Object& o : objects_) {
    for (const Json* c : o.components) {
      if ((*c)["type"].get_ref<const std::string&>() == type) uses.push_back({&o, c});
    }
  }
  return uses;
}

bool LevelFile::Has(const Object& object, std::string_view type) {
  for (const Json* c : object.components) {
    if ((*c)["type"].get_ref<const std::string&>() == type) return true;
  }
  return false;
}

std::string LevelFile::Problem(std::string_view object, std::string_view field, std::string_view message) const {
  return file_ + ": object '" + std::string(object) + "', field '" + std::string(field) + "': " + std::string(message);
}

}  // namespace engine
