/*
 * Keeps an arrow over the head of each enemy while the tutorial levels last. The show-enemy and
 * level-start events run CreateMarkers, which pairs markers with the level's characters by index.
 * LateUpdate then asks each marker whether it should be shown and moves it to its character. It
 * also joins the level-start event again whenever the level changes.
 */
#include "ui/tutorials/target_tuts.h"

#include "characters/character.h"
#include "core/event_broker.h"
#include "engine/core/game_object.h"
#include "engine/scene_view/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

// The level display must be at most UP_TO_LEVEL and the character alive, not the player and not an
// ally. Without a level or a player there is no side to compare with, so the marker hides.
bool KillTuts::Shown() const {
  const Character* c = character.Get();
  const LevelManager* level = screen::Level();
  const Character* player = level ? level->Player() : nullptr;
  if (!c || !player || !c->IsAlive || c->isPlayer || screen::DisplayLevel() > UP_TO_LEVEL) return false;
  return !level->IsAlly(*c, *player);
}

void TargetTuts::Start() {
  EventBroker* broker = EventBroker::Instance();
  // The flag keeps a second call from adding the listener twice.
  if (!broker || subscribed_) return;
  showEnemyToken_ = broker->OnShowEnemy.AddListener(CreateOnCall());
  subscribed_ = true;
}

std::function<void()> TargetTuts::CreateOnCall() {
  engine::Handle<TargetTuts> self(this);
  // The broker may hold this callback longer than the object lives; the handle then gives null and
  // nothing happens.
  return [self] {
    if (TargetTuts* t = self.Get()) t->CreateMarkers();
  };
}

void TargetTuts::OnDestroy() {
  if (EventBroker* broker = EventBroker::Instance(); broker && subscribed_) {
    broker->OnLevelStart.RemoveListener(levelStartToken_);
    broker->OnShowEnemy.RemoveListener(showEnemyToken_);
  }
}

void TargetTuts::CreateMarkers() {
  const LevelManager* level = screen::Level();
  if (!level) return;
  for (size_t i = 0; i < level->characters.size(); ++i) {
    // Markers are only ever added: going from 4 characters to 6 makes two more and reuses the
    // first four.
    if (i >= targets.size()) {
      engine::ui::Image& marker = widgets::Picture(gameObject(), "Target", std::string(pictures::TRACKER_ARROW), {0, 0},
                                                   {0, 0}, {54, 54}, theme::MONSTER);
      marker.transform().SetLocalEulerAngles({0, 0, 180});  // pointing down at the head
      engine::ui::RectOf(marker.gameObject()).pivot = {0.5f, 0.5f};
      targets.emplace_back(&marker.gameObject().AddComponent<KillTuts>());
    }
    // Set on every call, reused markers included, because a new level brings other characters.
    if (KillTuts* t = targets[i].Get()) t->character = level->characters[i];
  }
}

// Placed on the screen where the head is, every frame; behind the camera it hides.
void TargetTuts::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  const engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  const float scale = canvas ? canvas->ScaleFactor() : 1;
  // The hub drops the level-start listeners whenever a level loads: join again for the new one.
  if (LevelManager* level = screen::Level(); level != level_.Get()) {
    // Remembered so that the listener is added once per change of level and not on every frame.
    level_ = level;
    if (EventBroker* broker = EventBroker::Instance()) levelStartToken_ = broker->OnLevelStart.AddListener(CreateOnCall());
  }
  for (const auto& handle : targets) {
    KillTuts* marker = handle.Get();
    if (!marker) continue;
    const Character* c = marker->character.Get();
    // A negative depth to start with, so a missing camera or character hides the marker just as a
    // point behind the camera does.
    engine::Vector3 screen(0, 0, -1);
    if (camera && c) {
      // The head's height grows with the character's scale: at a ratio of 2 the point is twice
      // HEAD_HEIGHT above its position.
      screen = camera->WorldToScreenPoint(c->transform().position() + engine::Vector3(0, HEAD_HEIGHT * c->ScaleRatio, 0));
    }
    const bool shown = marker->Shown() && screen.z > 0;
    if (marker->gameObject().activeSelf() != shown) marker->gameObject().SetActive(shown);
    // Screen pixels are divided by the canvas scale to get canvas units: x = 960 at a scale of 1.5
    // becomes 640.
    if (shown) engine::ui::RectOf(marker->gameObject()).anchoredPosition = engine::Vector2(screen.x, screen.y) / scale;
  }
}

}  // namespace hh
