/*
 * Slides marks along a strip by comparing headings on the ground plane. LateUpdate takes the
 * view's forward vector, measures its signed angle to south and to the forward of each shown
 * marker's target, turns the angle into a fraction of the strip and moves the mark's x between the
 * two boundary elements. Markers enter and leave through the register and remove calls, and one
 * instance is kept for static access.
 */
#include "controls/radar/compass.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene_view/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace hh {

namespace {
constexpr float DEGREES = 180 / 3.14159265f;
constexpr engine::ui::Color BEAST_COLOR = engine::ui::Color::FromRgba32(0x3FD26AFF);
constexpr engine::ui::Color OTHER_COLOR = engine::ui::Color::FromRgba32(0xFF3B3BFF);
}  // namespace

// A second compass destroys its own object and leaves the first one registered.
void Compass::Awake() {
  if (instance_ && instance_.Get() != this) {
    gameObject().engine().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

// A rejected duplicate passes here too, so only the instance that holds the reference may drop it.
void Compass::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

float Compass::SignedAngle(engine::Vector2 from, engine::Vector2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * DEGREES;
}

// With the view facing east (1, 0), south (0, -1) lies at -90 degrees, which gives 0.25; equal
// headings give 0.5.
float Compass::StripPoint(engine::Vector2 heading, engine::Vector2 direction) {
  return std::clamp((SignedAngle(heading, direction) + 180) / 360, 0.0f, 1.0f);
}

void Compass::Place(engine::ui::RectTransform& mark, float t) const {
  // boundaries[0] is the strip's right end, whatever the local is called, so t = 0 lands on the
  // right.
  const engine::ui::RectTransform* left = boundaries[0].Get();
  const engine::ui::RectTransform* right = boundaries[1].Get();
  if (!left || !right) return;
  mark.anchoredPosition.x = left->anchoredPosition.x + (right->anchoredPosition.x - left->anchoredPosition.x) * t;
}

engine::Vector3 Compass::Heading() const {
  if (const engine::GameObject* t = target.Get()) return t->transform().forward();
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->transform().forward() : engine::Vector3(0, 0, 1);
}

void Compass::LateUpdate() {
  const engine::Vector3 forward = Heading();
  targetForwardXY = {forward.x, forward.z};
  if (engine::ui::RectTransform* south = SouthMark.Get()) Place(*south, StripPoint(targetForwardXY, {0, -1}));
  for (const auto& handle : observes) {
    Observe* observe = handle.Get();
    if (!observe) continue;
    if (!observe->image) observe->image = observe->gameObject().GetComponent<engine::ui::Image>();
    const Character* c = observe->character.Get();
    const engine::GameObject* t = observe->target.Get();
    const bool shown = c && c->IsAlive && t;
    // Hidden markers stay in the list, so one whose character lives again is shown on the next
    // pass.
    if (observe->gameObject().activeSelf() != shown) observe->gameObject().SetActive(shown);
    if (!shown) continue;
    if (engine::ui::Image* image = observe->image.Get()) {
      image->color = c->role == Role::Kira || c->role == Role::Vora ? BEAST_COLOR : OTHER_COLOR;
    }
    const engine::Vector3 their = t->transform().forward();
    Place(engine::ui::RectOf(observe->gameObject()), StripPoint(targetForwardXY, {their.x, their.z}));
  }
}

void Compass::RegisterObserve(Observe& observe) { observes.emplace_back(&observe); }

void Compass::RemoveObserve(Observe& observe) {
  // Also sweeps out handles that no longer resolve. The marker's object is left alone, unlike in
  // ClearAllObserve.
  std::erase_if(observes, [&](const engine::Handle<Observe>& h) { return !h || h.Get() == &observe; });
}

void Compass::ClearAllObserve() {
  for (const auto& handle : observes) {
    if (Observe* observe = handle.Get()) gameObject().engine().Destroy(observe->gameObject());
  }
  observes.clear();
}

}  // namespace hh
