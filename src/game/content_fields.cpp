/*
 * Turns a JSON value, either a number or a name, into a Role.
 */
#include "game/content_fields.h"

#include "engine/core/log.h"

namespace hh::fields {

// A whole number is cast without a range check, so callers can test the result with IsRole. A
// value of the wrong type is reported through the context and gives the fallback, while an unknown
// name is only logged and gives UNKNOWN_ROLE.
Role ReadRole(engine::LoadContext& context, const engine::GameObject& object, const engine::Json& value,
              const char* field, Role fallback) {
  if (value.is_number()) {
    std::string expected;
    const std::optional<int> number = engine::json_check::Int(value, {}, expected);
    if (!number) context.Error(object, field, expected);
    return number ? static_cast<Role>(*number) : fallback;
  }
  if (!value.is_string()) {
    context.Error(object, field, "expected a role name");
    return fallback;
  }
  const std::string name = value.get<std::string>();
  for (int i = 0; i < ROLE_COUNT; ++i) {
    if (name == RoleName(static_cast<Role>(i))) return static_cast<Role>(i);
  }
  engine::Log::Problem(context.file() + ": object '" + object.name + "', field '" + field + "': '" + name +
                       "' is not a role");
  return UNKNOWN_ROLE;
}

}  // namespace hh::fields
