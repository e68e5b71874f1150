/*
 * Switches a toggle on or off, shows its check graphic to match and keeps groups exclusive. Clicks
 * and both setters end in Change, which stores the state, updates the graphic, has the group turn
 * the other members off and then raises the event. Toggle and group hold handles to each other,
 * and SetGroup updates both ends.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine::ui {

void Toggle::OnPointerClick(const PointerEvent&) {
  if (!CanReact()) return;
  const ToggleGroup* g = group();
  if (isOn_ && g && !g->allowSwitchOff) return;  // the group keeps one on
  SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) { Change(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Change(on, false); }

void Toggle::Change(bool on, bool notify) {
  // Members that are already off stop here, so a switch within the group raises no event for them.
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  if (on) {
    if (ToggleGroup* g = group()) g->NotifyOn(*this, notify);
  }
  // The group has been told by now, so listeners hear the other toggle's off before this one's on.
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
  if (Graphic* check = graphic.Get()) check->SetEnabled(isOn_);
}

ToggleGroup* Toggle::group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = newGroup;
  if (newGroup) {
    newGroup->Register(*this);
    // A toggle that joins while on wins: a member that was on goes off, with its event.
    if (isOn_) newGroup->NotifyOn(*this, true);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& t) { return t && t->isOn(); });
}

void ToggleGroup::Register(Toggle& toggle) {
  std::erase_if(toggles_, [](const Handle<Toggle>& t) { return !t; });
  if (std::find(toggles_.begin(), toggles_.end(), Handle<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyOn(Toggle& toggle, bool notify) {
  // A copy: a listener may move toggles between groups.
  const std::vector<Handle<Toggle>> members = toggles_;
  for (const Handle<Toggle>& other : members) {
    if (Toggle* t = other.Get(); t && t != &toggle) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  }
}

}  // namespace engine::ui
