#include "progression/skin_changer.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("SkinChanger", [](engine::GameObject& object, const engine::Json& fields,
                                                             engine::LoadContext& context) {
  auto& skin = object.AddComponent<SkinChanger>();
  skin.skin = context.Int(object, fields, "skin", 0);
});
}  // namespace

}  // namespace hh
