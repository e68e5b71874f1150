/*
 * Each activation starts a coroutine that waits timeDestroy seconds and then calls Remove, which
 * despawns, deactivates or destroys the object according to the settings the content reader filled
 * in.
 */
#include "core/auto_destructor.h"

#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

namespace hh {

// The routine belongs to this component, so the engine stops it when the object is switched
// off before the time is up.
void AutoDestructor::OnEnable() { StartCoroutine(RemoveAfterDelay()); }

engine::Routine AutoDestructor::RemoveAfterDelay() {
  co_await engine::Wait{timeDestroy};
  Remove();
}

void AutoDestructor::Remove() {
  // isPutToPool wins over typeDestroy and is true by default, so content that wants Disable or
  // Destroy must also set it to false.
  if (isPutToPool || typeDestroy == TypeDestroy::PutToPool) {
    SimplePool::Despawn(&gameObject());
    return;
  }
  if (typeDestroy == TypeDestroy::Disable) {
    gameObject().SetActive(false);
  } else {
    gameObject().engine().Destroy(gameObject());
  }
}

namespace {
using engine::GameObject;
using engine::Json;
using engine::LoadContext;

TypeDestroy ReadTypeDestroy(GameObject& object, const Json& fields, LoadContext& context) {
  auto it = fields.find("typeDestroy");
  if (it == fields.end()) return TypeDestroy::Disable;
  // The order must match the enum's values, since the index is cast to TypeDestroy: both
  // "PutToPool" and 1 match at i = 1.
  static constexpr const char* names[] = {"Disable", "PutToPool", "Destroy"};
  for (int i = 0; i < 3; ++i) {
    if ((it->is_string() && *it == names[i]) || (it->is_number_integer() && *it == i)) return TypeDestroy(i);
  }
  // An unknown value is reported and then treated like a missing field, as Disable.
  context.Error(object, "typeDestroy", "expected \"Disable\", \"PutToPool\" or \"Destroy\"");
  return TypeDestroy::Disable;
}

engine::ComponentReaderRegistration reader("AutoDestructor", [](GameObject& object, const Json& fields,
                                                                 LoadContext& context) {
  auto& destructor = object.AddComponent<AutoDestructor>();
  destructor.timeDestroy = context.Float(object, fields, "timeDestroy", destructor.timeDestroy);
  destructor.isPutToPool = context.Bool(object, fields, "isPutToPool", destructor.isPutToPool);
  destructor.typeDestroy = ReadTypeDestroy(object, fields, context);
});
}  // namespace

}  // namespace hh
