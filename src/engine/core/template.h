#pragma once
// Templates: named builders that make an object tree (the engine's prefabs). A template is
// identified by its address; pools key on it.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  // Fills `root` (already named after the template) with its components and children.
  void Build(GameObject& root) const { build_(root); }

 private:
  std::string name_;
  Builder build_;
};

// The templates known to the game, by name (also the "resource path" for loading by name).
class TemplateLibrary {
 public:
  // Registers or replaces the template under `name`. Replacing keeps the old address valid (its
  // builder is swapped), so references held by pools stay good.
  const Template& Register(const std::string& name, Template::Builder build);
  const Template* Find(std::string_view name) const;
  void Clear() { templates_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
};

}  // namespace engine
