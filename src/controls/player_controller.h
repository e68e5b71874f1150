#pragma once
// The in-match control canvas: the fire, scope, switch-weapon, jump and reload buttons, the
// five booster buttons, the giants' two skill buttons, the crosshairs and the floating
// joystick's picture. It is hidden until the in-game state shows it. Every button is an
// on-screen control of the engine's input, so a key, a pad button or a finger on it all read the
// same; this canvas turns the presses into the game's actions (and ignores a button that is
// hidden or cooling down, whatever presses it).
//
// It adapts to the player's weapon and role on the event hub's weapon-change event: reload and
// the magazine booster only for a gunner, the gun crosshair for the human side, the skill
// buttons only for the two giants.

#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine::ui {
class Canvas;
class ControlButton;
}  // namespace engine::ui

namespace hh {

class BoosterButton;
class Character;
class WeaponUser;

class PlayerController : public engine::Component {
 public:
  static constexpr int SORTING_ORDER = 12;
  static constexpr float CROSSHAIR_RECOIL = 0.15f;
  static constexpr float CROSSHAIR_RECOIL_SECONDS = 0.1f;

  static PlayerController* Instance() { return instance_.Get(); }

  engine::Handle<engine::GameObject> FireButton, ScopeButton, SwitchWeaponButton, JumpButton, ReloadButton;
  engine::Handle<engine::GameObject> BuffMagazineButton, InvisibleButton, VisionButton, SpeedButton, FreezeButton;
  engine::Handle<engine::GameObject> SkillQ, SkillR;
  engine::Handle<engine::GameObject> crosshair, NonGunCrosshair;
  engine::Handle<engine::GameObject> joystickBase, joystickKnob;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The canvas is drawn and its buttons act (the in-game state asks for it through the UI
  // controller, read every frame).
  bool IsShown() const { return shown_; }
  // Shows the vision, speed and freeze boosters again (each time the canvas comes up).
  void OnShown();
  void OnPlayerChangeWeapon(WeaponUser& weaponUser, Character& character);
  void OnClickSkillQBtn();
  void OnClickSkillRBtn();
  // The gun's kick: the crosshair shrinks by 0.15 x magnitude over 0.1 s and grows back over
  // 0.1 s; a kick that cuts off the last one starts from the rest size.
  void RecoilCrosshair(float magnitude);

  // The booster behind the button for `control`, null for none.
  BoosterButton* Booster(std::string_view control) const;

 private:
  void Build();
  void SetShown(bool shown);
  void ReadButtons();
  void ToggleScope(bool in) const;
  void SwitchWeapon() const;
  void FitTo(const WeaponUser* weaponUser, const Character& character);
  void ShowJoystick();
  // Pressed this frame, and the button is there to press (shown, not cooling down).
  static bool Pressed(const engine::Handle<engine::GameObject>& button, std::string_view control);

  static inline engine::Handle<PlayerController> instance_;
  engine::Handle<engine::ui::Canvas> canvas_;
  engine::EventToken changeWeaponToken_{};
  bool listening_ = false;
  bool shown_ = false;
};

}  // namespace hh
