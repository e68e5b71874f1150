/*
 * Shows the in-match control canvas when the UI controller asks for it and turns button presses
 * into attacks, skills, scoping, weapon swaps and boosters. Awake claims the single instance and
 * has PlayerControllerLayout create the widgets; Start then subscribes to weapon changes. Update
 * follows the UI state first and, only while shown, reads the buttons and places the joystick
 * picture. Coming up and changing weapon both end in FitTo, which picks the widgets that suit the
 * player.
 */
#include "controls/player_controller.h"

#include "characters/character.h"
#include "collectibles/booster_buttons.h"
#include "controls/input_manager.h"
#include "controls/player_controller_layout.h"
#include "core/enum_uti.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/control_settings.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/control_button.h"
#include "engine/ui/rect_transform.h"
#include "game/level_manager.h"
#include "ui/ui_controller.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/preset_positioner.h"
#include "weapons/weapon.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {
// The JSON is ignored: a scene only names the component, and the layout is built in code.
engine::ComponentReaderRegistration reader("PlayerController", [](engine::GameObject& object, const engine::Json&,
                                                                  engine::LoadContext&) {
  object.AddComponent<PlayerController>();
});

// Acts only on a difference, so ShowJoystick can call it every frame without switching the object
// again. An empty handle is skipped.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get(); o && o->activeSelf() != active) o->SetActive(active);
}

Character* LevelPlayer() {
  LevelManager* level = LevelManager::Instance();
  return level ? level->Player() : nullptr;
}

bool IsGiant(Role role) { return role == Role::GiantCamera || role == Role::GiantToilet; }
}  // namespace

void PlayerController::Awake() {
  // The first controller stays. A later one destroys its own object before Build, so it never gets
  // any widgets.
  if (instance_ && instance_.Get() != this) {
    gameObject().engine().Destroy(gameObject());
    return;
  }
  instance_ = this;
  Build();
}

void PlayerController::Build() {
  PlayerControllerLayout::Build(*this);
  canvas_ = gameObject().GetComponent<engine::ui::Canvas>();
  // Start hidden, after canvas_ is found, because SetShown switches the drawing through that
  // handle.
  SetShown(false);
}

void PlayerController::Start() {
  EventBroker* broker = EventBroker::Instance();
  if (!broker) return;
  // The listener holds a handle instead of this, so an event that outlives the controller finds
  // null and does nothing.
  engine::Handle<PlayerController> self(this);
  changeWeaponToken_ = broker->OnChangeWeapon.AddListener([self](WeaponUser& user, Character& character) {
    if (PlayerController* controller = self.Get()) controller->OnPlayerChangeWeapon(user, character);
  });
  listening_ = true;
}

void PlayerController::OnDestroy() {
  EventBroker* broker = EventBroker::Instance();
  if (listening_ && broker) broker->OnChangeWeapon.RemoveListener(changeWeaponToken_);
  // A duplicate turned away in Awake also ends here and must not clear the handle of the
  // controller that stays.
  if (instance_.Get() == this) instance_.Reset();
}

void PlayerController::Update() {
  const UiController* ui = UiController::Instance();
  const bool wanted = ui && ui->IsShown(Screen::PlayerControlCanvas);
  // Only a change calls SetShown, so OnShown runs once per appearance and not every frame. No UI
  // controller counts as hidden.
  if (wanted != shown_) SetShown(wanted);
  if (!shown_) return;
  ReadButtons();
  ShowJoystick();
}

void PlayerController::SetShown(bool shown) {
  shown_ = shown;
  if (engine::ui::Canvas* c = canvas_.Get()) c->SetEnabled(shown);
  if (shown) OnShown();
}

void PlayerController::OnShown() {
  SetActive(VisionButton, true);
  SetActive(SpeedButton, true);
  SetActive(FreezeButton, true);
  if (Character* player = LevelPlayer()) {
    CharacterWeaponManager* weapons = player->WeaponManager();
    // The front of the list is the weapon in use, and IsNull must be asked before front() is read.
    // With no weapon FitTo gets null and fits the canvas for a player without a gun.
    Weapon* inUse = weapons && !weapons->IsNull() ? weapons->Weapons().front().Get() : nullptr;
    FitTo(inUse ? inUse->User() : nullptr, *player);
  }
}

// GetButtonDown answers for a control by name and knows nothing of this canvas, so the button's
// own ControlButton is the gate for keys and pads too. A missing object or component reads as not
// pressed.
bool PlayerController::Pressed(const engine::Handle<engine::GameObject>& button, std::string_view control) {
  const engine::GameObject* object = button.Get();
  const engine::ui::ControlButton* touch = object ? object->GetComponent<engine::ui::ControlButton>() : nullptr;
  return touch && touch->isActiveAndEnabled() && InputManager::GetButtonDown(control);
}

// Jump is not handled here because ManualMover asks InputManager for it during its own step.
void PlayerController::ReadButtons() {
  namespace control = engine::control;
  // A hand-fired weapon shoots on the press; the others read the held button themselves.
  if (Pressed(FireButton, control::ATTACK)) InputManager::EmitManualAttackEvent(0);
  if (Pressed(ScopeButton, control::SCOPE)) ToggleScope(true);
  // The scope lasts while the control is held. The release skips the Pressed check, so letting go
  // still leaves the scope if the button was hidden or disabled in between.
  if (InputManager::GetScopeInputReleased()) ToggleScope(false);
  if (Pressed(SwitchWeaponButton, control::SWITCH_WEAPON)) SwitchWeapon();
  if (Pressed(SkillQ, control::SKILL_Q)) OnClickSkillQBtn();
  if (Pressed(SkillR, control::SKILL_R)) OnClickSkillRBtn();
  for (const auto* button : {&FreezeButton, &SpeedButton, &VisionButton, &InvisibleButton, &BuffMagazineButton}) {
    engine::GameObject* object = button->Get();
    BoosterButton* booster = object ? object->GetComponent<BoosterButton>() : nullptr;
    // Each booster names its own control, so this loop needs no second table that could drift from
    // the layout.
    if (booster && Pressed(*button, booster->Control())) booster->Apply();
  }
}

// The scope belongs to the weapon in use, when its model has a scope pose at all.
void PlayerController::ToggleScope(bool in) const {
  Character* player = LevelPlayer();
  CharacterWeaponManager* weapons = player ? player->WeaponManager() : nullptr;
  Weapon* weapon = weapons && !weapons->IsNull() ? weapons->Weapons().front().Get() : nullptr;
  WeaponUser* user = weapon ? weapon->User() : nullptr;
  PresetPositioner* pose = user ? user->presetPositioner.Get() : nullptr;
  // The release arrives whether or not the player was scoped; this check stops it from starting a
  // move out of a pose never entered.
  if (!pose || pose->IsScope == in) return;
  if (in) {
    pose->MoveToScope();
  } else {
    pose->MoveOutScope();
  }
}

void PlayerController::SwitchWeapon() const {
  Character* player = LevelPlayer();
  if (CharacterWeaponManager* weapons = player ? player->WeaponManager() : nullptr) weapons->SwitchWeapon();
}

// This only draws the stick; the walk itself reads InputManager::GetMoveInput. Both parts are
// placed again each frame while the stick is active, so they follow its anchor and knob.
void PlayerController::ShowJoystick() {
  const engine::FloatingJoystick& stick = engine::Input::controls().joystick();
  SetActive(joystickBase, stick.active());
  SetActive(joystickKnob, stick.active());
  if (!stick.active()) return;
  PlayerControllerLayout::PlaceAtScreenPoint(joystickBase, stick.anchor());
  PlayerControllerLayout::PlaceAtScreenPoint(joystickKnob, stick.knobPosition());
}

void PlayerController::OnPlayerChangeWeapon(WeaponUser& weaponUser, Character& character) {
  // The event carries the character concerned; a change by anyone but the player leaves the canvas
  // alone.
  if (character.isPlayer) FitTo(&weaponUser, character);
}

// The match starts with whatever the player holds (perhaps nothing yet); every change of weapon
// fits the canvas again.
void PlayerController::FitTo(const WeaponUser* weaponUser, const Character& character) {
  const bool gunner = weaponUser && weaponUser->IsGunner();
  SetActive(ReloadButton, gunner);
  SetActive(BuffMagazineButton, gunner);
  const LevelManager* level = LevelManager::Instance();
  // The level's playerRole decides the side, and the character's own role only stands in when
  // there is no level manager. Exactly one of the two crosshairs is then switched on.
  const bool humanSide = EnumUti::IsHuman(level ? level->playerRole : character.role);
  SetActive(crosshair, humanSide);
  SetActive(NonGunCrosshair, !humanSide);
  SetActive(SkillQ, IsGiant(character.role));
  SetActive(SkillR, IsGiant(character.role));
}

// Index 0 is also what the fire button sends, so the same listeners answer both; the R skill sends
// 1.
void PlayerController::OnClickSkillQBtn() { InputManager::EmitManualAttackEvent(0); }
void PlayerController::OnClickSkillRBtn() { InputManager::EmitManualAttackEvent(1); }

void PlayerController::RecoilCrosshair(float magnitude) {
  engine::GameObject* cross = crosshair.Get();
  if (!cross) return;
  engine::Transform& t = cross->transform();
  engine::TweenManager& tweens = gameObject().engine().tweens();
  // Kill the running kick before resetting the scale, or it would go on writing to the same
  // transform alongside the new one.
  tweens.KillTarget(t.GetInstanceId());
  t.SetLocalScale(engine::Vector3(1));
  // Magnitude 1 gives 1 - 0.15 = 0.85 of the rest size, magnitude 2 gives 0.7, and 0 leaves it
  // unchanged.
  const float kicked = 1 - CROSSHAIR_RECOIL * magnitude;
  // The sequence is filed under the transform's id, which is how the next kick's KillTarget finds
  // it.
  engine::Tween& sequence = tweens.Sequence(t.GetInstanceId());
  sequence.Append(tweens.Scale(t, engine::Vector3(kicked, kicked, 1), CROSSHAIR_RECOIL_SECONDS));
  sequence.Append(tweens.Scale(t, engine::Vector3(1), CROSSHAIR_RECOIL_SECONDS));
}

// Finds a booster by the control it reports, without asking whether its button is shown or
// enabled.
BoosterButton* PlayerController::Booster(std::string_view control) const {
  for (const auto* button : {&FreezeButton, &SpeedButton, &VisionButton, &InvisibleButton, &BuffMagazineButton}) {
    engine::GameObject* object = button->Get();
    BoosterButton* booster = object ? object->GetComponent<BoosterButton>() : nullptr;
    if (booster && booster->Control() == control) return booster;
  }
  return nullptr;
}

}  // namespace hh
