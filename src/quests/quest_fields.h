#pragma once
// Reading the content fields that name a template. A template that is not there leaves the
// level playable (the quest cannot run and the match plays the elimination instead; a puddle
// prints nothing), so it is one log line naming the file, the object and the field, and the
// validator's reference check reports it before a player meets it.

#include <string>

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace hh::quest_fields {

// The template named by `field`; null (with the log line) when there is none of that name,
// null silently when the field is absent.
inline const engine::Template* Template(engine::LoadContext& context, const engine::GameObject& object,
                                        const engine::Json& fields, const char* field) {
  const std::string name = context.String(object, fields, field, "");
  if (name.empty()) return nullptr;
  const engine::Template* found = context.engine().templates().Find(name);
  if (!found) {
    engine::Log::Problem(context.file() + ": object '" + object.name + "', field '" + field + "': no template named '" +
                         name + "'");
  }
  return found;
}

}  // namespace hh::quest_fields
