// Weapon decision costs: one frame of every character's weapon tick (cone passes, gun rays,
// projectile rays) in a walled yard with 40 characters of mixed roles, as in a busy match.
//
//   hidehunt_bench --benchmark_filter='Weapons'
//
// The time of one iteration is all 40 weapon ticks of one frame. The attack frames
// (kills, tracers, projectiles) are left out: they happen a few times a second, not every frame.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "characters/character.h"
#include "core/event_broker.h"
#include "core/prefab_storage.h"
#include "engine/assets/content.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "game/level_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon.h"

namespace {

constexpr int kCharacters = 40;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSight = (1 << engine::Layers::Wall) | (1 << engine::Layers::Player) | (1 << engine::Layers::BreakableObject);

struct Armed {
  hh::Role role;
  const char* weapon;
};
const Armed kMix[] = {{hh::Role::Human, "weapon_pistol"}, {hh::Role::Human, "weapon_rifle"},
                      {hh::Role::Human, "weapon_bat"},    {hh::Role::Kira, "weapon_kira_claws"},
                      {hh::Role::Rixa, "weapon_rixa_jaws"}, {hh::Role::Fyra, "weapon_laser_red"},
                      {hh::Role::Vora, "weapon_fireball_small"}, {hh::Role::Human, "weapon_grenade"}};

class Yard {
 public:
  Yard() {
    engine::Log::SetEnabled(false);
    engine::Random::InitState(3);
    engine::InstallPhysics(engine);
    engine::InstallNavigation(engine);
    engine::Content::SetRoot(HH_SOURCE_CONTENT_DIR);
    engine::RegisterContentTemplates(engine);
    Box("Floor", {0, -0.5f, 0}, {80, 1, 80}, engine::Layers::Default);
    for (int i = 0; i < 12; ++i) {
      Box("Wall", {-30.0f + 5.0f * i, 1.5f, (i % 2 ? 6.0f : -6.0f)}, {3, 3, 0.3f}, engine::Layers::Wall);
    }
    engine::GameObject& hub = engine.CreateGameObject("Hub");
    hub.AddComponent<hh::EventBroker>();
    hub.AddComponent<hh::PrefabStorage>();
    level = &hub.AddComponent<hh::LevelManager>();
    engine.Step(kFrame);
    for (int i = 0; i < kCharacters; ++i) Spawn(kMix[i % std::size(kMix)], i);
    for (int i = 0; i < 3; ++i) engine.Step(kFrame);
  }

  void Tick() {
    for (hh::Character* c : characters) {
      // Decisions only: the attack clock is held open so every weapon looks every frame.
      c->isAttacking = false;
      c->nextTimeAttack = 0;
      c->WeaponManager()->OnUpdate();
    }
  }

  engine::Engine engine;
  hh::LevelManager* level = nullptr;
  std::vector<hh::Character*> characters;

 private:
  void Box(const char* name, engine::Vector3 at, engine::Vector3 size, int layer) {
    engine::GameObject& box = engine.CreateGameObject(name);
    box.SetLayer(layer);
    box.transform().SetPosition(at);
    box.AddComponent<engine::BoxCollider>().SetSize(size);
  }

  void Spawn(const Armed& armed, int i) {
    const engine::Vector3 feet{-28.0f + 7.0f * static_cast<float>(i % 9), 0, -20.0f + 10.0f * static_cast<float>(i / 9)};
    engine::GameObject& object = engine.Instantiate(*engine.templates().Find(hh::RoleName(armed.role)), feet,
                                                    engine::Euler(0, 37.0f * static_cast<float>(i), 0));
    hh::Character& c = *object.GetComponent<hh::Character>();
    engine.Step(kFrame);
    c.Renew(true);
    c.SetRole(armed.role);
    c.fovBlockLayer = kSight;
    c.WeaponManager()->EquipWeapon(*engine.templates().Find(armed.weapon));
    level->characters.emplace_back(c);
    characters.push_back(&c);
  }
};

void BM_WeaponsTick(benchmark::State& state) {
  Yard yard;
  for (int i = 0; i < 10; ++i) yard.Tick();
  for (auto _ : state) yard.Tick();
}
BENCHMARK(BM_WeaponsTick)->Unit(benchmark::kMicrosecond);

}  // namespace
