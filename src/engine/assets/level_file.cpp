/*
 * Flattens a level's object tree into a depth-first list whose entries can be looked up by path.
 * The constructor does all the reading: it walks the "objects" list, and each description either
 * becomes an entry with its path and typed components or is dropped. What is wrong with the file
 * is collected as messages for the caller to read afterwards. The entries point into the caller's
 * JSON, so that document must outlive this object.
 */
#include "engine/assets/level_file.h"

namespace engine {

LevelFile::LevelFile(std::string file, const Json& root) : file_(std::move(file)) {
  const auto objects = root.find("objects");
  if (!root.is_object() || objects == root.end() || !objects->is_array()) {
    problems_.push_back(file_ + ": expected an object with an \"objects\" list");
    return;
  }
  AddAll(*objects);
}

void LevelFile::AddAll(const Json& roots) {
  // Walked with a stack of its own, as the loader builds: the tree's depth is the file's to
  // choose, the call stack's is not. Children are added in file order, depth first.
  struct Pending {
    const Json* description;
    std::string parentPath;
    int depth;
  };
  std::vector<Pending> stack;
  // Pushed in reverse because the stack pops from its end: roots A and B come out as A, then A's
  // children, then B.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({&*it, "", 1});
  while (!stack.empty()) {
    Pending next = std::move(stack.back());
    stack.pop_back();
    const Object* added = Add(*next.description, next.parentPath);
    if (!added) continue;
    const auto children = next.description->find("children");
    if (children == next.description->end() || !children->is_array() || children->empty()) continue;
    // Roots have depth 1, so an object at exactly MAX_OBJECT_DEPTH is still kept; its children are
    // dropped, with one problem for the whole subtree.
    if (next.depth >= MAX_OBJECT_DEPTH) {
      problems_.push_back(Problem(added->path, "children",
                                  "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) +
                                      " levels; no level needs that many"));
      continue;
    }
    const std::string path = added->path;
    for (auto it = children->rbegin(); it != children->rend(); ++it) stack.push_back({&*it, path, next.depth + 1});
  }
}

// The result points into objects_, which may reallocate when it grows, so it holds only until the
// next Add. On null, AddAll skips the description's children too.
const LevelFile::Object* LevelFile::Add(const Json& description, const std::string& parentPath) {
  if (!description.is_object()) return nullptr;  // the loader reports it
  const auto name = description.find("name");
  const bool named = name != description.end() && name->is_string();
  // Objects without a usable name are filed as "GameObject", so two such siblings collide below as
  // duplicates.
  const std::string own = named ? name->get<std::string>() : "GameObject";
  const std::string path = parentPath.empty() ? own : parentPath + "/" + own;
  if (name != description.end() && !named) {
    problems_.push_back(Problem(path, "name", "expected a string, got " + json_check::Describe(*name)));
  }
  if (byPath_.count(path)) {
    // A reference by path would reach only the first of the two.
    problems_.push_back(Problem(path, "name", "another object at the same place has this name"));
    return nullptr;
  }
  Object object{path, &description, {}};
  if (const auto components = description.find("components"); components != description.end()) {
    if (components->is_array()) {
      for (const Json& c : *components) {
        // Entries without a string "type" are left out here, which lets Components and Has read
        // the type without checking it again.
        if (c.is_object() && c.contains("type") && c["type"].is_string()) object.components.push_back(&c);
      }
    }
  }
  // An index stays valid when objects_ grows, unlike a pointer. It is taken before the push_back,
  // while the size still equals the new object's position.
  byPath_[path] = objects_.size();
  objects_.push_back(std::move(object));
  return &objects_.back();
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
