#pragma once
// A world for collectible tests: the weapon tests' world (characters from the shipped templates,
// the event hub, the prefab storage, a level manager) with a collectible pool over the shipped
// collectible templates, a stealth box to hand out, and helpers to lay pickups out.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "collectibles/collectible.h"
#include "collectibles/collectible_container.h"
#include "collectibles/collectible_parameter.h"
#include "collectibles/collector.h"
#include "core/prefab_storage.h"
#include "weapons/weapon_world.h"

namespace collectible_test {

inline constexpr const char* KIND_TEMPLATES[] = {"collectible_gold",    "collectible_speed",   "collectible_key",
                                                 "collectible_invisible", "collectible_quiet",   "collectible_stealth",
                                                 "collectible_shield",  "collectible_letter"};

class CollectibleWorld : public weapon_test::WeaponWorld {
 public:
  CollectibleWorld() {
    std::vector<const engine::Template*> templates;
    for (const char* name : KIND_TEMPLATES) templates.push_back(engine.templates().Find(name));
    pool = std::make_unique<hh::CollectibleContainer>(engine, templates);
    hh::PrefabStorage::Instance()->StealthBox = engine.templates().Find("stealth_box");
  }

  static const hh::CollectibleParameter& Kind(const std::string& name) {
    const hh::CollectibleParameter* kind = hh::CollectibleParameterLibrary::Find(name);
    EXPECT_NE(kind, nullptr) << name;
    return *kind;
  }

  // A collectible of the kind `name` lying at `at`, shown.
  hh::Collectible& Place(const std::string& name, engine::Vector3 at) {
    hh::Collectible* item = pool->GetCollectible(Kind(name), true);
    EXPECT_NE(item, nullptr) << name;
    item->transform().SetPosition(at);
    item->Respawn();
    return *item;
  }

  std::unique_ptr<hh::CollectibleContainer> pool;
};

}  // namespace collectible_test
