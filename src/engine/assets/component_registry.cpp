#include "engine/assets/component_registry.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
LayerResolver& layerResolver() {
  static LayerResolver resolver;
  return resolver;
}

bool ReadVec3(const Json& value, Vector3& out) {
  if (!value.is_array() || value.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!value[i].is_number()) return false;
    out[static_cast<int>(i)] = value[i].get<float>();
  }
  return IsFinite(out);
}

std::string ObjectPath(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}
}  // namespace

void SetLayerResolver(LayerResolver resolver) { layerResolver() = std::move(resolver); }

void LoadContext::Error(const GameObject& object, std::string_view field, std::string_view message) {
  errors_.push_back(file_ + ": object '" + ObjectPath(object) + "', field '" + std::string(field) +
                    "': " + std::string(message));
}

void LoadContext::Error(std::string_view where, std::string_view message) {
  errors_.push_back(file_ + ": " + std::string(where) + ": " + std::string(message));
}

std::string LoadContext::ErrorText() const {
  std::string text;
  for (const std::string& e : errors_) text += (text.empty() ? "" : "; ") + e;
  return text;
}

void LoadContext::RunDeferred() {
  // Deferred work may defer more (a reference that builds further objects); run until done.
  for (size_t i = 0; i < deferred_.size(); ++i) {
    auto work = std::move(deferred_[i]);
    work();
  }
  deferred_.clear();
}

GameObject* LoadContext::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (GameObject* root : roots_) {
    if (root->name != head) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

GameObject* LoadContext::Require(const GameObject& from, std::string_view field, std::string_view path) {
  GameObject* found = Find(path);
  if (!found) Error(from, field, "no object at path '" + std::string(path) + "'");
  return found;
}

float LoadContext::Float(const GameObject& object, const Json& fields, const char* field, float fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>())) {
    Error(object, field, "expected a number");
    return fallback;
  }
  return it->get<float>();
}

int LoadContext::Int(const GameObject& object, const Json& fields, const char* field, int fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  if (!it->is_number_integer()) {
    Error(object, field, "expected an integer");
    return fallback;
  }
  return it->get<int>();
}

bool LoadContext::Bool(const GameObject& object, const Json& fields, const char* field, bool fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  if (!it->is_boolean()) {
    Error(object, field, "expected true or false");
    return fallback;
  }
  return it->get<bool>();
}

std::string LoadContext::String(const GameObject& object, const Json& fields, const char* field, std::string fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  if (!it->is_string()) {
    Error(object, field, "expected a string");
    return fallback;
  }
  return it->get<std::string>();
}

Vector3 LoadContext::Vec3(const GameObject& object, const Json& fields, const char* field, Vector3 fallback) {
  auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  Vector3 v;
  if (!ReadVec3(*it, v)) {
    Error(object, field, "expected [x, y, z] of finite numbers");
    return fallback;
  }
  return v;
}

std::vector<std::string> LoadContext::Strings(const GameObject& object, const Json& fields, const char* field) {
  std::vector<std::string> out;
  auto it = fields.find(field);
  if (it == fields.end()) return out;
  if (!it->is_array()) {
    Error(object, field, "expected a list of strings");
    return out;
  }
  for (const Json& v : *it) {
    if (!v.is_string()) {
      Error(object, field, "expected a list of strings");
      return {};
    }
    out.push_back(v.get<std::string>());
  }
  return out;
}

std::map<std::string, ComponentRegistry::Reader, std::less<>>& ComponentRegistry::readers() {
  static std::map<std::string, Reader, std::less<>> map;
  return map;
}

void ComponentRegistry::Register(const std::string& type, Reader reader) { readers()[type] = std::move(reader); }

const ComponentRegistry::Reader* ComponentRegistry::Find(std::string_view type) {
  auto it = readers().find(type);
  return it == readers().end() ? nullptr : &it->second;
}

namespace {
void ReadLayer(GameObject& object, const Json& description, LoadContext& context) {
  auto it = description.find("layer");
  if (it == description.end()) return;
  if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
    object.SetLayer(it->get<int>());
    return;
  }
  if (it->is_string() && layerResolver()) {
    if (auto layer = layerResolver()(it->get<std::string>())) {
      object.SetLayer(*layer);
      return;
    }
  }
  context.Error(object, "layer", "unknown layer " + it->dump());
}

void ReadComponents(GameObject& object, const Json& description, LoadContext& context) {
  auto it = description.find("components");
  if (it == description.end()) return;
  if (!it->is_array()) {
    context.Error(object, "components", "expected a list");
    return;
  }
  for (const Json& fields : *it) {
    if (!fields.is_object() || !fields.contains("type") || !fields["type"].is_string()) {
      context.Error(object, "components", "each component needs a \"type\" string");
      continue;
    }
    const std::string type = fields["type"].get<std::string>();
    if (const ComponentRegistry::Reader* reader = ComponentRegistry::Find(type)) {
      (*reader)(object, fields, context);
      continue;
    }
    bool known = false;
    for (const std::string& s : context.skippedTypes) known = known || s == type;
    if (!known) {
      context.skippedTypes.push_back(type);
      Log::Info(context.file() + ": component type '" + type + "' is not built yet; skipped");
    }
  }
}
}  // namespace

void FillObject(GameObject& object, const Json& description, LoadContext& context, bool applyTransform) {
  object.tag = context.String(object, description, "tag", object.tag);
  ReadLayer(object, description, context);
  if (applyTransform) {
    Transform& t = object.transform();
    t.SetLocalPosition(context.Vec3(object, description, "position", Vector3(0)));
    t.SetLocalRotation(Euler(context.Vec3(object, description, "rotation", Vector3(0))));
    t.SetLocalScale(context.Vec3(object, description, "scale", Vector3(1)));
  }
  ReadComponents(object, description, context);
  if (auto children = description.find("children"); children != description.end()) {
    if (!children->is_array()) {
      context.Error(object, "children", "expected a list");
    } else {
      for (const Json& child : *children) BuildObject(child, object.engine(), context, &object);
    }
  }
  // Deactivate last, so the whole tree exists before anything reacts to it.
  if (!context.Bool(object, description, "active", true)) object.SetActive(false);
}

GameObject* BuildObject(const Json& description, Engine& engine, LoadContext& context, GameObject* parent) {
  if (!description.is_object()) {
    context.Error(parent ? parent->name : std::string("objects"), "an object description must be a JSON object");
    return nullptr;
  }
  const std::string name = description.value("name", std::string("GameObject"));
  GameObject& object = engine.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  if (!parent) context.AddRoot(object);
  FillObject(object, description, context, true);
  return &object;
}

}  // namespace engine
