/*
 * Works out where an arrow sits on the edge of a display area for an off-screen target, and runs a
 * set of such arrows while a game state is active. UITracker::Start adds an action to the in-game
 * state; on entry the action grows its arrow list to the number of characters and gives arrow i
 * the character i. Each update picks the characters that qualify and lets their arrows place
 * themselves through PlaceTracker. Exit hides the arrows but keeps them, so the next entry reuses
 * them.
 */
#include "controls/radar/tracker.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/scene_view/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;

constexpr float ON_SCREEN_MIN = -0.1f, ON_SCREEN_MAX = 1.1f;
constexpr float DEGREES = 180 / 3.14159265f;
constexpr Vector2 ARROW_SIZE{70, 70};
constexpr engine::ui::Color ARROW_COLOR = engine::ui::Color::FromRgba32(0xFF5A4FF0);

// Where the segment from `from` to `to` crosses the line x = edge (or y = edge), within the area.
std::optional<Vector2> Cross(Vector2 from, Vector2 to, int axis, float edge, Vector2 area) {
  const float a = from[axis], b = to[axis];
  // A positive product means both ends lie on the same side of the edge. The a == b test covers a
  // segment lying along the edge itself, where the product is 0 and the division below would be by
  // zero.
  if ((a - edge) * (b - edge) > 0 || a == b) return std::nullopt;
  // From y = 1200 to y = 500 with the edge at 1000, t = -200 / -700, about 0.29 of the way.
  const float t = (edge - a) / (b - a);
  const Vector2 hit = from + (to - from) * t;
  const int other = 1 - axis;
  // The edge's line runs on past the corners; a hit out there means the segment leaves the area
  // through another side.
  if (hit[other] < 0 || hit[other] > area[other]) return std::nullopt;
  return hit;
}

}  // namespace

std::optional<TrackerPlacement> PlaceTracker(engine::Vector3 viewport, Vector2 area, Vector2 centre, Vector2 arrowSize) {
  if (viewport.z < 0) {
    // Behind the camera: mirrored, and never "on screen" (a target straight behind would mirror
    // into the middle of the view); pushed out past the edge on the mirrored side, below when
    // it is dead behind.
    Vector2 away(0.5f - viewport.x, 0.5f - viewport.y);
    // Normalising a zero vector gives NaN, so a near-zero offset is replaced by a fixed direction.
    if (glm::length(away) < 1e-3f) away = {0, -1};
    // A unit step from the middle moves at least 0.707 along one axis, so it ends at 1.207 or
    // beyond, or at -0.207 or below. That is outside the on-screen range, so the test below cannot
    // drop it; widening that range past these values would break this.
    const Vector2 pushed = Vector2(0.5f) + glm::normalize(away);
    viewport = {pushed.x, pushed.y, viewport.z};
  }
  const bool onScreen = viewport.x >= ON_SCREEN_MIN && viewport.x <= ON_SCREEN_MAX && viewport.y >= ON_SCREEN_MIN &&
                        viewport.y <= ON_SCREEN_MAX;
  if (onScreen) return std::nullopt;
  const Vector2 target(viewport.x * area.x, viewport.y * area.y);
  // The edges in order: top, right, left, bottom; the first one crossed is used.
  std::optional<Vector2> hit = Cross(target, centre, 1, area.y, area);
  if (!hit) hit = Cross(target, centre, 0, area.x, area);
  if (!hit) hit = Cross(target, centre, 0, 0, area);
  if (!hit) hit = Cross(target, centre, 1, 0, area);
  // Reached, for example, with a zero-sized area and no centre offset, where target and centre
  // coincide and no edge is crossed.
  if (!hit) return std::nullopt;
  const Vector2 half = arrowSize * 0.5f;
  TrackerPlacement placement;
  // The hit lies on the edge itself, so the arrow's centre moves in by half its size: 35 from each
  // side for a 70 by 70 arrow. std::clamp needs its low bound not above its high one, so the area
  // must be at least as large as the arrow.
  placement.position = {std::clamp(hit->x, half.x, area.x - half.x), std::clamp(hit->y, half.y, area.y - half.y)};
  const Vector2 out = *hit - centre;
  // The angle comes from the unclamped hit, so the inset does not bend it. atan2 gives 0 for a hit
  // straight to the right and the arrow points up at 0, hence the 90: right becomes -90, top 0.
  placement.angle = std::atan2(out.y, out.x) * DEGREES - 90;
  return placement;
}

void Tracker::SetShown(bool shown) {
  // Runs every frame for each arrow, so the object is switched only when its state changes.
  if (gameObject().activeSelf() != shown) gameObject().SetActive(shown);
}

bool Tracker::IsShown() const { return gameObject().activeSelf(); }

void Tracker::UpdateTracker() {
  const engine::GameObject* target = TrackingTarget.Get();
  const engine::Camera* camera = engine::Camera::main();
  engine::ui::RectTransform* area = displayRectTransform.Get();
  engine::ui::RectTransform* self = rectTransform.Get();
  if (!target || !camera || !area || !self) return SetShown(false);
  const Vector2 size = area->size();
  const engine::Vector3 viewport = camera->WorldToViewportPoint(target->transform().position());
  // The centre is the middle of the display area plus the tracker's own offset, which is zero by
  // default.
  const std::optional<TrackerPlacement> placement = PlaceTracker(viewport, size, size * 0.5f + centerAnchorPosition, self->size());
  SetShown(placement.has_value());
  if (!placement) return;
  self->anchoredPosition = placement->position;
  self->transform().SetLocalEulerAngles({0, 0, placement->angle});
}

Tracker& UITracker::MakeTracker() {
  engine::GameObject& arrow = engine::ui::CreateElement(gameObject(), "Tracker");
  engine::ui::RectOf(arrow).Place({0, 0}, {0, 0}, ARROW_SIZE, {0.5f, 0.5f});
  auto& image = arrow.AddComponent<engine::ui::Image>();
  image.sprite = std::string(pictures::TRACKER_ARROW);
  image.color = ARROW_COLOR;
  image.raycastTarget = false;
  Tracker& tracker = arrow.AddComponent<Tracker>();
  tracker.rectTransform = &engine::ui::RectOf(arrow);
  tracker.displayRectTransform = &engine::ui::RectOf(gameObject());
  // Hidden until UpdateTracker finds a placement for it.
  arrow.SetActive(false);
  return tracker;
}

void UITracker::Start() {
  GameManager* game = GameManager::Instance();
  // The trackerAction test keeps a second action from being added by the same component.
  if (!game || !game->GameStateController || !game->GameStateController->inGameState || trackerAction) return;
  trackerAction = std::make_shared<UITrackerAction>(*game->GameStateController->inGameState, *this);
  game->GameStateController->inGameState->AddAction(trackerAction);
}

void UITracker::OnDestroy() {
  GameManager* game = GameManager::Instance();
  if (trackerAction && game && game->GameStateController && game->GameStateController->inGameState) {
    // The action is removed from the state before the reset below, because RemoveAction needs the
    // object to find it.
    game->GameStateController->inGameState->RemoveAction(*trackerAction);
  }
  trackerAction.reset();
}

void UITrackerAction::OnEnter() {
  const GameManager* game = GameManager::Instance();
  const LevelManager* level = game ? game->CurrentLevelManager() : nullptr;
  UITracker* ui = uiTracker.Get();
  if (!level || !ui) return;
  player = level->Player();
  while (trackers.size() < level->characters.size()) trackers.emplace_back(&ui->MakeTracker());
  // Goes over the arrows, not the characters, since the list never shrinks here: with 10 arrows
  // and 6 characters, arrows 6 to 9 have their old targets cleared.
  for (size_t i = 0; i < trackers.size(); ++i) {
    Tracker* tracker = trackers[i].Get();
    if (!tracker) continue;
    const Character* c = i < level->characters.size() ? level->characters[i].Get() : nullptr;
    tracker->TrackingTarget = c ? &c->gameObject() : nullptr;
    tracker->centerObject = player ? &player->gameObject() : nullptr;
    tracker->gameObject().name = c ? c->name() : "Tracker";
  }
}

void UITrackerAction::OnUpdate() {
  const GameManager* game = GameManager::Instance();
  const LevelManager* level = game ? game->CurrentLevelManager() : nullptr;
  const Character* hero = player.Get();
  // Without a player character the hunt counts as on and the range test below is skipped, so
  // distance excludes nobody.
  const bool hunting = !hero || hero->role == Role::Kira;
  activeTrackerCount = 0;
  for (size_t i = 0; i < trackers.size(); ++i) {
    Tracker* tracker = trackers[i].Get();
    if (!tracker) continue;
    const Character* c = level && i < level->characters.size() ? level->characters[i].Get() : nullptr;
    // The null test on c has to come before its fields are read. Distances are compared squared:
    // 30 and 20 units apart on two axes gives 1300 and qualifies, 30 and 30 gives 1800 and does
    // not.
    const bool candidate = hunting && c && c != hero && c->IsAlive && c->CanDie && c->role != Role::Kira &&
                           (!hero || engine::SqrMagnitude(c->transform().position() - hero->transform().position()) <= RANGE_SQUARED);
    if (!candidate) {
      tracker->SetShown(false);
      continue;
    }
    tracker->UpdateTracker();
    // A candidate that is on screen has just hidden its arrow and does not count, so the canvas
    // goes off when every candidate is in view.
    activeTrackerCount += tracker->IsShown() ? 1 : 0;
  }
  ShowCanvas(activeTrackerCount > 0);
}

// The arrows' canvas is drawn only while an arrow shows.
void UITrackerAction::ShowCanvas(bool shown) {
  UITracker* ui = uiTracker.Get();
  engine::ui::Canvas* canvas = ui ? ui->gameObject().GetComponent<engine::ui::Canvas>() : nullptr;
  if (canvas && canvas->enabled() != shown) canvas->SetEnabled(shown);
}

void UITrackerAction::OnExit() {
  for (const auto& handle : trackers) {
    if (Tracker* tracker = handle.Get()) tracker->SetShown(false);
  }
  activeTrackerCount = 0;
  ShowCanvas(false);
}

}  // namespace hh
