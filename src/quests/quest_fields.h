#pragma once
// Reading the quests' content fields: templates by name, reported on the field when missing.

#include <string>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"

namespace hh::quest_fields {

// The template named by `field`; null (and an error on the field) when there is none of that
// name, null silently when the field is absent.
inline const engine::Template* Template(engine::LoadContext& context, const engine::GameObject& object,
                                        const engine::Json& fields, const char* field) {
  const std::string name = context.String(object, fields, field, "");
  if (name.empty()) return nullptr;
  const engine::Template* found = context.engine().templates().Find(name);
  if (!found) context.Error(object, field, "no template named '" + name + "'");
  return found;
}

}  // namespace hh::quest_fields
