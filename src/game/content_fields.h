#pragma once
// Reading the match's fields from level content: object path lists, roles by name and the
// small records of the level manager. References resolve once the whole scene exists.

#include <string>
#include <vector>

#include "characters/content_refs.h"
#include "core/types.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace hh::fields {

using content::ComponentRef;
using content::ComponentRefs;
using content::ObjectRef;

// The objects of the path list `field`, in order.
template <class Owner>
void ObjectRefs(engine::LoadContext& context, engine::GameObject& object, const engine::Json& fields,
                const char* field, Owner& owner, std::vector<engine::Handle<engine::GameObject>> Owner::*member) {
  const std::vector<std::string> paths = context.Strings(object, fields, field);
  if (paths.empty()) return;
  content::OnceBuilt(context, object, owner, [&context, member, paths, field](engine::GameObject& from, Owner& o) {
    for (const std::string& path : paths) {
      if (engine::GameObject* found = content::Resolve(context, from, field, path)) (o.*member).emplace_back(found);
    }
  });
}

// A role written by name ("Kira") or by number. A name or number outside the enumeration is
// kept as it is, so the match set-up can refuse the level with a clear message; it is not a
// reason to refuse the whole scene.
Role ReadRole(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& value,
              const char* field, Role fallback);
inline Role ReadRoleField(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& fields,
                          const char* field, Role fallback) {
  const auto it = fields.find(field);
  return it == fields.end() ? fallback : ReadRole(context, object, *it, field, fallback);
}

// True for a value of the enumeration.
inline bool IsRole(Role role) { return static_cast<int>(role) >= 0 && static_cast<int>(role) < ROLE_COUNT; }

// The value kept for a role name that names no role.
inline constexpr Role UNKNOWN_ROLE = static_cast<Role>(-1);

}  // namespace hh::fields
