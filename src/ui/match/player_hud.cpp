/*
 * Shows the state of the level's player, fed in two ways. Health and the quest are polled in
 * Update, while the magazine count and weapon changes arrive as events from the EventBroker. Init
 * binds the HUD to the current player and must run again when that player changes, because Update
 * reads only the stored handles. Build has to come before Init, which takes its bar colours from
 * fields set there.
 */
#include "ui/match/player_hud.h"

#include <cmath>

#include "characters/character.h"
#include "characters/health.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level_manager.h"
#include "quests/side_quest_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/match/kill_feed.h"
#include "ui/pictures/ui_pictures.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {

using engine::Vector2;
using engine::ui::TextAnchor;

constexpr Vector2 BOTTOM_LEFT{0, 0};

// The weapon in use: the first of the list, whose object carries (or sits under) its user.
const WeaponUser* WeaponInHand(const Character& character) {
  // Gives null for a character without a weapon manager, with an empty list or with a dead first
  // entry, and the HUD then shows no weapon name.
  const CharacterWeaponManager* weapons = character.WeaponManager();
  if (!weapons || weapons->IsNull()) return nullptr;
  const Weapon* weapon = weapons->Weapons().front().Get();
  if (!weapon) return nullptr;
  // The weapon's own object and its ancestors are tried first, then its children; true lets the
  // search find inactive ones too.
  if (const auto* user = weapon->gameObject().GetComponentInParent<WeaponUser>()) return user;
  return weapon->gameObject().GetComponentInChildren<WeaponUser>(true);
}

}  // namespace

void PlayerHUD::Build() {
  takesFocus = false;
  // Init picks between these two by the player's side, so they are set before any showing.
  humanHealthColor = theme::HUMAN;
  zombieHealhColor = theme::MONSTER;
  engine::GameObject& root = gameObject();

  engine::ui::Image& healthBack = widgets::Panel(root, "Health", BOTTOM_LEFT, {40, 40}, {520, 64}, theme::STRIP);
  healthBack.raycastTarget = false;
  widgets::Picture(healthBack.gameObject(), "Heart", std::string(pictures::HEART), {0, 0.5f}, {10, 0}, {46, 46},
                   theme::DANGER);
  healthImg = &widgets::Bar(healthBack.gameObject(), "Bar", {0, 0.5f}, {66, 0}, {444, 48}, humanHealthColor);
  healthTxt = &widgets::Label(healthBack.gameObject(), "Value", "", {0, 0.5f}, {66, 0}, {444, 64}, theme::BODY_SIZE,
                              theme::TEXT);

  engine::GameObject& magazine = widgets::Element(root, "Magazine", BOTTOM_LEFT, {40, 118}, {520, 64});
  // Bullet picture, load bar and count all live under this one object, so Init can hide the whole
  // magazine with a single switch.
  gunMagazineSection = &magazine;
  widgets::Picture(magazine, "Bullet", std::string(pictures::BULLET), {0, 0.5f}, {10, 0}, {46, 46}, theme::GOLD);
  gunLoadImg = &widgets::Bar(magazine, "Load", {0, 0}, {66, 4}, {220, 16}, theme::GOLD);
  gunLoadTxt = &widgets::Label(magazine, "Count", "", {0, 0.5f}, {66, 10}, {260, 64}, theme::SMALL_SIZE, theme::TEXT,
                               TextAnchor::MiddleLeft);
  weaponTxt = &widgets::Label(root, "Weapon", "", BOTTOM_LEFT, {50, 186}, {520, 50}, theme::SMALL_SIZE, theme::TEXT_DIM,
                              TextAnchor::MiddleLeft);

  engine::ui::Image& quest = widgets::Panel(root, "Quest", {0, 1}, {30, -30}, {560, 110}, theme::STRIP);
  quest.raycastTarget = false;
  questPanel = &quest.gameObject();
  widgets::Label(quest.gameObject(), "Heading", "QUEST", {0, 1}, {24, -8}, {500, 40}, theme::SMALL_SIZE * 0.85f,
                 theme::PRIMARY, TextAnchor::UpperLeft);
  questTxt = &widgets::Label(quest.gameObject(), "Text", "", {0, 0}, {24, 10}, {520, 60}, theme::SMALL_SIZE, theme::TEXT,
                             TextAnchor::MiddleLeft);

  // The height repeats the feed's own layout: four lines with a pitch of 62, that is 56 plus a gap
  // of 6. Change them together.
  engine::GameObject& feed = widgets::Element(root, "KillFeed", {1, 1}, {-30, -420}, {560, 4 * 62});
  KillFeed& kills = feed.AddComponent<KillFeed>();
  kills.Build();
  killFeed = &kills;
}

void PlayerHUD::OnDestroy() {
  // The tokens mean something only after a successful Subscribe, and the broker may already be
  // gone at shutdown, so both are checked before removing the listeners.
  if (EventBroker* broker = EventBroker::Instance(); broker && subscribed_) {
    broker->OnUpdateGunMagazineData.RemoveListener(magazineToken_);
    broker->OnChangeWeapon.RemoveListener(weaponToken_);
  }
  UICanvas::OnDestroy();
}

void PlayerHUD::Subscribe() {
  EventBroker* broker = EventBroker::Instance();
  // Called from Init and from every Update, so it keeps trying until a broker exists; the flag
  // then makes further calls return at once and prevents double listeners.
  if (subscribed_ || !broker) return;
  engine::Handle<PlayerHUD> self(this);
  magazineToken_ = broker->OnUpdateGunMagazineData.AddListener([self](int current, int capacity) {
    if (PlayerHUD* hud = self.Get()) hud->UpdateGunLoad(current, capacity);
  });
  weaponToken_ = broker->OnChangeWeapon.AddListener([self](WeaponUser&, Character& character) {
    // Weapon changes by other characters are ignored. For the player the whole Init runs again,
    // which updates the name and the magazine's visibility together.
    if (PlayerHUD* hud = self.Get(); hud && character.isPlayer) hud->Init();
  });
  subscribed_ = true;
}

void PlayerHUD::Init() {
  Subscribe();
  // With no level or no player everything below still runs: health reads 0, the bar takes the
  // human colour, and the magazine and weapon name are blanked.
  const LevelManager* level = screen::Level();
  Character* hero = level ? level->Player() : nullptr;
  player = hero;
  playerHealth = hero ? &hero->GetHealth() : nullptr;
  RefreshHealth();
  const bool human = !hero || EnumUti::IsHuman(hero->role);
  if (engine::ui::Image* fill = healthImg.Get()) fill->color = human ? humanHealthColor : zombieHealhColor;
  const CharacterWeaponManager* weapons = hero ? hero->WeaponManager() : nullptr;
  // Only the section's visibility changes here; the count and the load bar keep their last values
  // until the next magazine event.
  if (engine::GameObject* section = gunMagazineSection.Get()) section->SetActive(weapons && weapons->GetEquipGun());
  const WeaponUser* inHand = hero ? WeaponInHand(*hero) : nullptr;
  if (engine::ui::Text* t = weaponTxt.Get()) t->text = inHand ? screen::Capitals(inHand->WeaponName) : "";
  // Init also runs on weapon changes while the HUD is up, and the IsShow test keeps those from
  // wiping the feed. For the feed to be cleared, Init has to be called before the canvas is shown.
  if (KillFeed* feed = killFeed.Get(); feed && !IsShow()) feed->Clear();  // a new showing starts a clean feed
}

void PlayerHUD::Update() {
  Subscribe();
  RefreshHealth();
  RefreshQuest();
}

void PlayerHUD::RefreshHealth() {
  const Health* health = playerHealth.Get();
  if (engine::ui::Image* fill = healthImg.Get()) {
    // A missing player or a maximum of 0 gives an empty bar instead of a division by zero.
    fill->fillAmount = health && health->MaxHealth > 0 ? health->CurrentHealth() / health->MaxHealth : 0;
  }
  if (engine::ui::Text* t = healthTxt.Get()) t->text = HealthText(health ? health->CurrentHealth() : 0);
}

void PlayerHUD::RefreshQuest() {
  const SideQuestManager* quests = SideQuestManager::Instance();
  // The quest manager decides whether the panel is up; without a manager it is hidden.
  const bool shown = quests && quests->panelShown;
  engine::GameObject* panel = questPanel.Get();
  if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
  const Character* hero = player.Get();
  // Testing `shown` also guards `quests`, since it is true only when the manager exists. An
  // unknown player gets the human wording, matching the colour choice in Init.
  if (engine::ui::Text* t = questTxt.Get(); t && shown) t->text = QuestText(quests->currentQuest, !hero || EnumUti::IsHuman(hero->role));
}

void PlayerHUD::UpdateGunLoad(int currentBulletCount, int capacity) {
  if (engine::ui::Image* fill = gunLoadImg.Get()) {
    // Both counts are cast first, as integer division would give 0 for 7 of 30 instead of about
    // 0.23. A capacity of 0 or less empties the bar.
    fill->fillAmount = capacity > 0 ? static_cast<float>(currentBulletCount) / static_cast<float>(capacity) : 0;
  }
  if (engine::ui::Text* t = gunLoadTxt.Get()) t->text = MagazineText(currentBulletCount, capacity);
}

std::string PlayerHUD::MagazineText(int current, int capacity) {
  return "<size=56>" + std::to_string(current) + "</size> / " + std::to_string(capacity);
}

std::string PlayerHUD::HealthText(float health) {
  // The cast drops the fraction, so 99.9 reads "99". NaN and infinity are turned into 0
  // beforehand, because converting them to an integer is undefined.
  return std::to_string(std::isfinite(health) && health > 0 ? static_cast<long>(health) : 0L);
}

std::string PlayerHUD::QuestText(int quest, bool playerIsHuman) {
  // Only quest 0 depends on the player's side; any other number gets the same general line.
  if (quest == 0) return playerIsHuman ? "Stay alive and take the monsters down" : "Catch every human";
  return "Complete the side quest";
}

}  // namespace hh
