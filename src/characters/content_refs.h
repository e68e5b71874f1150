#pragma once
// Reading references between the objects of a character template. A reference is an object
// path: "." for the object whose component names it, else first looked up below that object
// ("Model/Head"), then from a root of the build ("Character_Human/Model/Head"). It is resolved
// once the whole tree exists.

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace hh::content {

// The object at `path` ("." for `from` itself, then below `from`, then from a root), reporting a
// miss on `field`.
inline engine::GameObject* Resolve(engine::LoadContext& context, engine::GameObject& from, const char* field,
                                   const std::string& path) {
  if (path == ".") return &from;
  if (engine::Transform* below = from.transform().Find(path)) return &below->gameObject();
  return context.Require(from, field, path);
}

// Runs `use(from, owner)` once the whole tree exists, unless either is gone by then.
template <class Owner, class Use>
void OnceBuilt(engine::LoadContext& context, engine::GameObject& object, Owner& owner, Use use) {
  engine::Handle<engine::GameObject> at(&object);
  engine::Handle<Owner> target(&owner);
  context.Defer([at, target, use] {
    engine::GameObject* from = at.Get();
    Owner* o = target.Get();
    if (from && o) use(*from, *o);
  });
}

// The T on the object at `path`, reporting a miss or a missing component on `field`.
template <class T>
T* ResolveComponent(engine::LoadContext& context, engine::GameObject& from, const char* field, const std::string& path) {
  engine::GameObject* found = Resolve(context, from, field, path);
  if (!found) return nullptr;
  T* component = found->GetComponent<T>();
  if (!component) context.Error(from, field, "the object at '" + path + "' has no such component");
  return component;
}

// Sets `owner.*member` to the object named by `field`, when the field is present.
template <class Owner>
void ObjectRef(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields, const char* field,
               Owner& owner, engine::Handle<engine::GameObject> Owner::*member) {
  const std::string path = context.String(object, fields, field, "");
  if (path.empty()) return;
  OnceBuilt(context, object, owner, [&context, member, path, field](engine::GameObject& from, Owner& o) {
    if (engine::GameObject* found = Resolve(context, from, field, path)) o.*member = found;
  });
}

// Sets `owner.*member` to the T on the object named by `field`, when the field is present.
template <class T, class Owner>
void ComponentRef(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields,
                  const char* field, Owner& owner, engine::Handle<T> Owner::*member) {
  const std::string path = context.String(object, fields, field, "");
  if (path.empty()) return;
  OnceBuilt(context, object, owner, [&context, member, path, field](engine::GameObject& from, Owner& o) {
    if (T* component = ResolveComponent<T>(context, from, field, path)) o.*member = component;
  });
}

// The T on each object of the path list `field`, in order.
template <class T, class Owner>
void ComponentRefs(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields,
                   const char* field, Owner& owner, std::vector<engine::Handle<T>> Owner::*member) {
  const std::vector<std::string> paths = context.Strings(object, fields, field);
  if (paths.empty()) return;
  OnceBuilt(context, object, owner, [&context, member, paths, field](engine::GameObject& from, Owner& o) {
    for (const std::string& path : paths) {
      if (T* component = ResolveComponent<T>(context, from, field, path)) (o.*member).emplace_back(component);
    }
  });
}

}  // namespace hh::content
