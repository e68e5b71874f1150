#pragma once
// The match's HUD: the player's health (a bar in the side's colour and the whole number), the
// weapon in hand with its magazine when it is a gun, the side quest's panel under the level
// strip, and the kill feed. The control canvas with the fire, jump and booster buttons lies
// over it; the HUD itself takes no pointer and no key.

#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/color.h"
#include "ui/framework/ui_canvas.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace hh {

class Character;
class Health;
class KillFeed;
class WeaponUser;

class PlayerHUD : public UICanvas {
 public:
  engine::Handle<engine::ui::Image> healthImg;
  engine::Handle<engine::ui::Text> healthTxt;
  engine::Handle<engine::GameObject> gunMagazineSection;
  engine::Handle<engine::ui::Image> gunLoadImg;
  engine::Handle<engine::ui::Text> gunLoadTxt;
  engine::Handle<engine::ui::Text> weaponTxt;
  engine::Handle<engine::GameObject> questPanel;
  engine::Handle<engine::ui::Text> questTxt;
  engine::Handle<KillFeed> killFeed;
  engine::ui::Color humanHealthColor;
  engine::ui::Color zombieHealhColor;
  engine::Handle<Health> playerHealth;
  engine::Handle<Character> player;

  void Build();
  void OnDestroy() override;
  void Update() override;

  // Takes the level's player: health colour by side, the magazine only for a gun.
  void Init();
  void UpdateGunLoad(int currentBulletCount, int capacity);

  // "<size=56>7</size> / 30".
  static std::string MagazineText(int current, int capacity);
  // The whole part of the health, never below 0 ("12" for 12.7).
  static std::string HealthText(float health);
  // What the quest panel says for the match's quest.
  static std::string QuestText(int quest, bool playerIsHuman);

 private:
  void Subscribe();
  void RefreshHealth();
  void RefreshQuest();

  engine::EventToken magazineToken_;
  engine::EventToken weaponToken_;
  bool subscribed_ = false;
};

}  // namespace hh
