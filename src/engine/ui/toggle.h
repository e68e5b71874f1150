#pragma once
// An on/off switch: a click flips isOn and reports the new value; its check graphic is shown
// while on. Toggles of one group are exclusive: turning one on turns the others off, and unless
// the group allows it, the one that is on cannot be clicked off.

#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  Handle<Graphic> graphic;  // the check mark

  void Start() override { ShowGraphic(); }
  void OnDestroy() override { SetGroup(nullptr); }
  void OnPointerClick(const PointerEvent&) override;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const;
  void SetGroup(ToggleGroup* group);

 private:
  void Change(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  const std::vector<Handle<Toggle>>& toggles() const { return toggles_; }
  bool AnyTogglesOn() const;

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  // `toggle` just turned on: every other member goes off.
  void NotifyOn(Toggle& toggle, bool notify);

  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine::ui
