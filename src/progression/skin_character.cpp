/*
 * Paints figures with a skin from the shared economy table. DressSkin does the work for whoever
 * calls it, and the component calls it with the worn skin on each enable.
 */
#include "progression/skin_character.h"

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "progression/player_data_manager.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("SkinCharacter", [](engine::GameObject& object, const engine::Json&,
                                                               engine::LoadContext&) {
  object.AddComponent<SkinCharacter>();
});
}  // namespace

bool DressSkin(engine::GameObject& root, int id) {
  const std::vector<SkinLook>& looks = EconomyTables::Shared().skins.skinTextures;
  // With five looks, ids 0 to 4 pass, while -1 and 5 leave the figures alone.
  if (id < 0 || id >= static_cast<int>(looks.size())) return false;
  const SkinLook& look = looks[static_cast<size_t>(id)];
  std::vector<engine::FigureModel*> bodies;
  root.GetComponentsInChildren(bodies, true);
  for (engine::FigureModel* figure : bodies) {
    figure->colors.primary = look.primary;
    figure->colors.secondary = look.secondary;
    figure->colors.accent = look.accent;
    // Rebuild follows all three assignments, so it never sees a mix of old and new colours.
    figure->Rebuild();
  }
  return true;
}

void SkinCharacter::OnEnable() {
  const PlayerDataManager* store = PlayerDataManager::Instance();
  DressSkin(gameObject(), store ? store->GetWornItem(TypeEquipment::SKIN) : 0);
}

}  // namespace hh
