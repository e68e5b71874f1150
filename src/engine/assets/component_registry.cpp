/*
 * Builds trees of game objects from JSON descriptions and collects what is wrong with them instead
 * of stopping at the first mistake. BuildObject creates an object and FillObject takes an existing
 * one; both fill its own fields, then walk its children with an explicit stack. Components are
 * handed to the readers found in ComponentRegistry, which report through the LoadContext they are
 * given. That context also holds the roots, the claimed kinds and the deferred work, and its owner
 * must call RunDeferred after the trees are built.
 */
#include "engine/assets/component_registry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Empty until SetLayerResolver is called; ReadLayer tests for that, since calling an empty
// std::function throws.
LayerResolver& layerResolver() {
  static LayerResolver resolver;
  return resolver;
}

// Walks from the object up to its root, putting each parent's name in front: "Door" becomes
// "Room/Door", then "Level/Room/Door".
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
    // Moved out of the vector before it runs, because the work may call Defer, and a growing
    // vector would relocate the very function being executed. The loop uses an index for the same
    // reason: iterators would not survive the growth.
    auto work = std::move(deferred_[i]);
    work();
  }
  deferred_.clear();
}

GameObject* LoadContext::Find(std::string_view path) const {
  // For "Spawns/A" the slash is at 6, so the head is "Spawns" and "A" is searched for below that
  // root. Without a slash the position is npos and the head is the whole path. When a matching
  // root lacks the rest of the path, later roots of the same name are still tried.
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

namespace {
// One typed read: the fallback when the field is missing, the checked value when it is right,
// else one error naming the field and what was expected.
template <class T, class Check>
T ReadChecked(LoadContext& context, const GameObject& object, const Json& fields, const char* field, T fallback,
              Check check) {
  // A missing field is not an error, so content may leave out whatever has a sensible fallback. A
  // wrong value also yields the fallback, but the recorded error makes ok() false, so the build
  // goes on only to find further mistakes.
  const auto it = fields.find(field);
  if (it == fields.end()) return fallback;
  std::string expected;
  std::optional<T> value = check(*it, expected);
  if (!value) {
    context.Error(object, field, expected);
    return fallback;
  }
  return std::move(*value);
}
}  // namespace

float LoadContext::Float(const GameObject& object, const Json& fields, const char* field, float fallback,
                         const Range& range) {
  return ReadChecked<float>(*this, object, fields, field, fallback,
                            [&](const Json& v, std::string& e) { return json_check::Float(v, range, e); });
}

int LoadContext::Int(const GameObject& object, const Json& fields, const char* field, int fallback, const Range& range) {
  return ReadChecked<int>(*this, object, fields, field, fallback,
                          [&](const Json& v, std::string& e) { return json_check::Int(v, range, e); });
}

bool LoadContext::Bool(const GameObject& object, const Json& fields, const char* field, bool fallback) {
  return ReadChecked<bool>(*this, object, fields, field, fallback, json_check::Bool);
}

std::string LoadContext::String(const GameObject& object, const Json& fields, const char* field, std::string fallback) {
  return ReadChecked<std::string>(*this, object, fields, field, std::move(fallback), json_check::String);
}

Vector3 LoadContext::Vec3(const GameObject& object, const Json& fields, const char* field, Vector3 fallback,
                          const Range& range) {
  return ReadChecked<Vector3>(*this, object, fields, field, fallback,
                              [&](const Json& v, std::string& e) { return json_check::Vec3(v, range, e); });
}

std::vector<std::string> LoadContext::Strings(const GameObject& object, const Json& fields, const char* field) {
  std::vector<std::string> out;
  auto it = fields.find(field);
  if (it == fields.end()) return out;
  // One element of another type refuses the whole list, so a caller gets all the strings or none.
  // An empty array passes and gives an empty list without an error.
  const bool strings = it->is_array() && std::all_of(it->begin(), it->end(), [](const Json& v) { return v.is_string(); });
  if (!strings) {
    Error(object, field, "expected a list of strings");
    return out;
  }
  for (const Json& v : *it) out.push_back(v.get<std::string>());
  return out;
}

bool LoadContext::ClaimSingle(std::string_view kind, const GameObject& object) {
  // Claims live in the context, so the limit holds for one build and starts afresh with the next.
  // A refused claim records the error itself; the caller only has to act on the false.
  if (std::find(claimed_.begin(), claimed_.end(), kind) == claimed_.end()) {
    claimed_.emplace_back(kind);
    return true;
  }
  Error(object, kind, "the level has more than one");
  return false;
}

// The map is a local static so that it exists at the first Register call. Readers are registered
// by static objects, and the order in which those are initialised across source files is not
// specified.
std::map<std::string, ComponentRegistry::Reader, std::less<>>& ComponentRegistry::readers() {
  static std::map<std::string, Reader, std::less<>> map;
  return map;
}

// Registering a type again replaces its earlier reader.
void ComponentRegistry::Register(const std::string& type, Reader reader) { readers()[type] = std::move(reader); }

const ComponentRegistry::Reader* ComponentRegistry::Find(std::string_view type) {
  auto it = readers().find(type);
  return it == readers().end() ? nullptr : &it->second;
}

namespace {
void ReadLayer(GameObject& object, const Json& description, LoadContext& context) {
  auto it = description.find("layer");
  if (it == description.end()) return;
  // Layers given as numbers run from 0 to 31. A value such as 32 fails here, is no string either,
  // and so ends at the error below.
  if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
    object.SetLayer(it->get<int>());
    return;
  }
  // A layer name also ends in the error when no resolver is installed or when the resolver does
  // not know it.
  if (it->is_string() && layerResolver()) {
    if (auto layer = layerResolver()(it->get<std::string>())) {
      object.SetLayer(*layer);
      return;
    }
  }
  context.Error(object, "layer", "unknown layer " + json_check::Describe(*it));
}

void ReadComponents(GameObject& object, const Json& description, LoadContext& context) {
  auto it = description.find("components");
  if (it == description.end()) return;
  if (!it->is_array()) {
    context.Error(object, "components", "expected a list");
    return;
  }
  for (const Json& fields : *it) {
    // The type test comes first because the lines below take it as a string. A bad entry is
    // reported and passed over, so the remaining components are still read.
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
    // Remembers the types already reported in this build, so a type used by fifty objects is
    // logged once.
    for (const std::string& s : context.skippedTypes) known = known || s == type;
    if (!known) {
      context.skippedTypes.push_back(type);
      Log::Info(context.file() + ": component type '" + type + "' is not built yet; skipped");
    }
  }
}
}  // namespace

namespace {
// An object of the build whose children are still being made.
struct Building {
  // The object whose children are being made. It is also the parent passed on for each of them.
  GameObject* object;
  const Json* description;
  const Json* children;  // its list of children, or null
  // Index of the next entry of `children` to build; the walk resumes here after finishing a
  // child's subtree.
  size_t nextChild;
  int depth;  // 1 for the object the build started at
};

// Tag, layer, transform and components: everything but the children and the active flag.
void FillOwnFields(GameObject& object, const Json& description, LoadContext& context, bool applyTransform) {
  // The object's current tag is the fallback, so a description without one leaves it unchanged.
  object.tag = context.String(object, description, "tag", object.tag);
  ReadLayer(object, description, context);
  if (applyTransform) {
    Transform& t = object.transform();
    // Missing transform fields are written as well, as zero position, zero rotation and unit
    // scale, so nothing of the object's earlier local transform remains.
    t.SetLocalPosition(context.Vec3(object, description, "position", Vector3(0)));
    t.SetLocalRotation(Euler(context.Vec3(object, description, "rotation", Vector3(0))));
    t.SetLocalScale(context.Vec3(object, description, "scale", Vector3(1)));
  }
  // Components come last, so a reader finds the tag, the layer and any applied transform already
  // set. The object's children do not exist yet; a reader that needs them has to use Defer.
  ReadComponents(object, description, context);
}

const Json* ChildList(const GameObject& object, const Json& description, LoadContext& context) {
  const auto children = description.find("children");
  if (children == description.end()) return nullptr;
  if (!children->is_array()) {
    context.Error(object, "children", "expected a list");
    return nullptr;
  }
  // Points into the parsed JSON rather than copying it, so the description must outlive the walk
  // over the children.
  return &*children;
}

bool NameTaken(const std::string& name, const GameObject* parent, const LoadContext& context) {
  if (parent) {
    const auto& siblings = parent->transform().children();
    return std::any_of(siblings.begin(), siblings.end(), [&](const Transform* t) { return t->gameObject().name == name; });
  }
  // A root name containing a slash is not looked up, since Find would split it: "A/B" would be
  // taken as child B of root A, not as a root of that name.
  return name.find('/') == std::string::npos && context.Find(name) != nullptr;
}

// Makes one object of a description and fills its own fields; null when it is not an object.
GameObject* CreateObject(const Json& description, Engine& engine, LoadContext& context, GameObject* parent) {
  if (!description.is_object()) {
    context.Error(parent ? parent->name : std::string("objects"), "an object description must be a JSON object");
    return nullptr;
  }
  const auto name = description.find("name");
  const std::string ownName = name != description.end() && name->is_string() ? name->get<std::string>() : "GameObject";
  // Has to be asked before the object is created, or the new child would find its own name among
  // its siblings.
  const bool taken = NameTaken(ownName, parent, context);
  GameObject& object = engine.CreateGameObject(ownName, parent ? &parent->transform() : nullptr);
  if (name != description.end() && !name->is_string()) {
    context.Error(object, "name", "expected a string, got " + json_check::Describe(*name));
  }
  // A reference by path would reach only the first of the two.
  if (taken) context.Error(object, "name", "another object at the same place has this name");
  // Roots are added as they are made, so each later one can be checked against the names before
  // it.
  if (!parent) context.AddRoot(object);
  FillOwnFields(object, description, context, true);
  return &object;
}

// Builds the children of `root` depth first, in file order, each object's components read before
// its children; an object is deactivated only once its whole subtree exists, so nothing reacts
// to a half-built tree.
void BuildChildren(GameObject& root, const Json& description, LoadContext& context) {
  std::vector<Building> stack;
  stack.push_back({&root, &description, ChildList(root, description, context), 0, 1});
  while (!stack.empty()) {
    Building& top = stack.back();
    if (top.children && top.nextChild < top.children->size()) {
      // The starting object has depth 1, so one at depth 15 may still have children at depth 16,
      // but an object at 16 with a non-empty list is refused. Clearing its list makes the next
      // pass finish it like a leaf, which gives one error rather than one per child.
      if (top.depth >= MAX_OBJECT_DEPTH) {
        context.Error(*top.object, "children",
                      "objects nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels; no level needs that many");
        top.children = nullptr;
        continue;
      }
      // The index moves on before the child is made, so a description that CreateObject refuses is
      // passed over, not tried forever.
      const Json& child = (*top.children)[top.nextChild++];
      const int depth = top.depth + 1;
      if (GameObject* made = CreateObject(child, top.object->engine(), context, top.object)) {
        // This push may reallocate the stack and leave `top` dangling. The depth was therefore
        // copied beforehand, and the loop fetches `top` anew on its next pass.
        stack.push_back({made, &child, ChildList(*made, child, context), 0, depth});
      }
      continue;
    }
    if (!context.Bool(*top.object, *top.description, "active", true)) top.object->SetActive(false);
    stack.pop_back();
  }
}
}  // namespace

void FillObject(GameObject& object, const Json& description, LoadContext& context, bool applyTransform) {
  // Neither reads the name nor adds the object to the context's roots; a caller that wants paths
  // to resolve through it must call AddRoot first.
  FillOwnFields(object, description, context, applyTransform);
  BuildChildren(object, description, context);
}

GameObject* BuildObject(const Json& description, Engine& engine, LoadContext& context, GameObject* parent) {
  // Null only when the description is not a JSON object. Wrong fields still give an object, so
  // success has to be judged by the context's ok().
  GameObject* object = CreateObject(description, engine, context, parent);
  if (object) BuildChildren(*object, description, context);
  return object;
}

}  // namespace engine
