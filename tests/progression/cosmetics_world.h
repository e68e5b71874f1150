#pragma once
// The character world of the character tests with the economy around it: the player data store
// on a real SQLite store, the profile, and a pool storage holding the shipped hat and pet
// templates, as the main scene holds them, on a floor with its navigation mesh baked.

#include <memory>
#include <string>

#include "characters/character.h"
#include "characters/character_world.h"
#include "core/prefab_storage.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/prefs/prefs.h"
#include "progression/player_data_manager.h"
#include "progression/profile.h"

namespace economy_test {

class CosmeticsWorld : public character_test::CharacterWorld {
 public:
  static constexpr int HAT_TEMPLATES = 8;
  static constexpr int PET_TEMPLATES = 5;

  CosmeticsWorld() {
    engine.CreateGameObject("NavMesh").AddComponent<engine::NavMeshSurface>();
    if (!engine::Prefs::IsOpen()) engine::Prefs::OpenInMemory();
    data = &engine.CreateGameObject("PlayerDataManager").AddComponent<hh::PlayerDataManager>();
    profile = std::make_unique<hh::Profile>();
    auto& storage = engine.CreateGameObject("PrefabStorage").AddComponent<hh::PrefabStorage>();
    for (int i = 0; i < HAT_TEMPLATES; ++i) storage.Hats.push_back(engine.templates().Find("Hat" + std::to_string(i)));
    for (int i = 0; i < PET_TEMPLATES; ++i) storage.Pets.push_back(engine.templates().Find("Pet" + std::to_string(i)));
  }

  // Owns and wears item `id` of `kind`.
  void Wear(hh::TypeEquipment kind, int id) {
    data->SetUnlockSkin(kind, id);
    data->SetIdEquipSkin(kind, id);
  }

  hh::PlayerDataManager* data = nullptr;
  std::unique_ptr<hh::Profile> profile;
};

}  // namespace economy_test
