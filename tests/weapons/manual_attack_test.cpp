// The attack button reaches only the player's weapons that do not attack by themselves, and
// stops reaching a weapon once it is gone.

#include <gtest/gtest.h>

#include "controls/input_manager.h"
#include "weapon_world.h"
#include "weapons/weapon.h"

namespace {

using weapon_test::WeaponWorld;

struct ButtonProbe : hh::Weapon {
  int presses = 0;
  void Start() override {
    Weapon::Start();
    ListenForManualAttack();
    ListenForManualAttack();  // a second call must not make a press count twice
  }
  void OnManualAttack(int /*index*/) override { ++presses; }
};

TEST(ManualAttackTest, OnlyThePlayersHandFiredWeaponHearsTheButtonUntilItIsDestroyed) {
  struct Case {
    bool player;
    bool autoAttack;
    int heard;
  };
  for (const Case& c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}}) {
    WeaponWorld world;
    hh::WeaponData data;
    data.AutoAttack = c.autoAttack;
    hh::Character& holder = world.Make(hh::Role::Human, {0, 0, 0}, c.player);
    const int listenersBefore = hh::InputManager::OnManualAttack.ListenerCount();
    engine::GameObject& mount = world.engine.CreateGameObject("Probe", &holder.transform());
    ButtonProbe& probe = mount.AddComponent<ButtonProbe>();
    probe.Data = &data;
    world.Frames(1);

    hh::InputManager::EmitManualAttackEvent(0);
    EXPECT_EQ(probe.presses, c.heard) << "player " << c.player << ", auto attack " << c.autoAttack;

    world.engine.Destroy(mount);
    world.Frames(1);
    EXPECT_EQ(hh::InputManager::OnManualAttack.ListenerCount(), listenersBefore);
  }
}

}  // namespace
