/*
 * Fills a PrefabStorage component from level content and picks break effects from it. The reader
 * registered at the bottom adds the component and resolves each template name in its JSON fields
 * to a pointer through the engine's templates.
 */
#include "core/prefab_storage.h"

#include "core/list_ulti.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"

namespace hh {

// The empty check comes first so that a storage without break effects gives null quietly, without
// GetRandom's warning; callers must expect null.
const engine::Template* PrefabStorage::FXObjectBreak() const {
  return fxObjectsBreak.empty() ? nullptr : ListUlti::GetRandom(fxObjectsBreak);
}

namespace {
using engine::GameObject;
using engine::Json;
using engine::LoadContext;
using engine::Template;

const Template* ReadTemplate(GameObject& object, const Json& fields, const char* field, LoadContext& context) {
  const std::string name = context.String(object, fields, field, "");
  // An absent or empty name means the field is optional and stays null without an error; an
  // unknown name also gives null, but is reported.
  if (name.empty()) return nullptr;
  const Template* found = context.engine().templates().Find(name);
  if (!found) context.Error(object, field, "no template named '" + name + "'");
  return found;
}

std::vector<const Template*> ReadTemplates(GameObject& object, const Json& fields, const char* field,
                                           LoadContext& context) {
  std::vector<const Template*> found;
  for (const std::string& name : context.Strings(object, fields, field)) {
    const Template* t = context.engine().templates().Find(name);
    if (!t) {
      context.Error(object, field, "no template named '" + name + "'");
      // Unknown names are left out, not stored as null, so three names with one unknown give two
      // usable entries.
      continue;
    }
    found.push_back(t);
  }
  return found;
}

engine::ComponentReaderRegistration reader("PrefabStorage", [](GameObject& object, const Json& fields,
                                                                LoadContext& context) {
  auto& storage = object.AddComponent<PrefabStorage>();
  storage.Hats = ReadTemplates(object, fields, "Hats", context);
  storage.Pets = ReadTemplates(object, fields, "Pets", context);
  storage.Key = ReadTemplate(object, fields, "Key", context);
  storage.WeaponPicker = ReadTemplate(object, fields, "WeaponPicker", context);
  storage.BloodController = ReadTemplate(object, fields, "BloodController", context);
  storage.fxObjectsBreak = ReadTemplates(object, fields, "fxObjectsBreak", context);
  storage.StealthBox = ReadTemplate(object, fields, "StealthBox", context);
  storage.navMeshBridge = ReadTemplate(object, fields, "navMeshBridge", context);
});
}  // namespace

}  // namespace hh
