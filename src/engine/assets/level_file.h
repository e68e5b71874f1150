#pragma once
// A level file read as the loader reads it, for the level checks: every object under the path
// the loader resolves references by, with its components' raw fields, and the problems found
// on the way (two siblings with one name, a component list that is not a list). Internal to the
// level checks (level_validation.cpp, level_placement.cpp).

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/component_registry.h"

namespace engine {

class LevelFile {
 public:
  struct Object {
    std::string path;
    const Json* description = nullptr;
    std::vector<const Json*> components;
  };
  struct Use {
    const Object* object;
    const Json* fields;
  };

  LevelFile(std::string file, const Json& root);

  const std::string& file() const { return file_; }
  const std::vector<std::string>& problems() const { return problems_; }
  const std::vector<Object>& objects() const { return objects_; }

  const Object* Find(std::string_view path) const;
  // Every component of `type` in the file, in file order.
  std::vector<Use> Components(std::string_view type) const;
  static bool Has(const Object& object, std::string_view type);

  // "<file>: object '<path>', field '<field>': <message>", as the loader writes its errors.
  std::string Problem(std::string_view object, std::string_view field, std::string_view message) const;

 private:
  void AddAll(const Json& roots);
  // The object a description adds under `parentPath`; null when it adds none.
  const Object* Add(const Json& description, const std::string& parentPath);

  std::string file_;
  std::vector<Object> objects_;
  std::map<std::string, size_t, std::less<>> byPath_;
  std::vector<std::string> problems_;
};

}  // namespace engine
