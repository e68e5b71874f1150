/*
 * Runs the on-screen radar: a small map that follows the player and a big one held over a fixed
 * point of the level. Build creates the frame, view, arrow, compass and a camera object whose
 * position marks the map's centre. Taps and the TAB control raise broker events, whose listeners
 * switch between the two sizes. LateUpdate refreshes the footprints if the level changed, reads
 * the key, moves the camera object and arrow, then hands centre, extent and marks to the view.
 */
#include "controls/radar/radar_controller.h"

#include <algorithm>

#include "characters/character.h"
#include "controls/radar/compass.h"
#include "controls/radar/minimap_icons.h"
#include "controls/radar/minimap_view.h"
#include "core/event_broker.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene_view/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera_controller.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;
using engine::Vector3;

constexpr float PI = 3.14159265f;

// With a game manager its current level is the answer, even a null one; the level manager's own
// instance is asked only when there is no game manager.
LevelManager* Level() {
  const GameManager* game = GameManager::Instance();
  return game ? game->CurrentLevelManager() : LevelManager::Instance();
}

Vector2 Flat(const Vector3& v) { return {v.x, v.z}; }

// The half-extent the big radar shows: what the level's big-radar camera covers at the ground,
// or the whole map when the level has none.
float BigRadarSize(const LevelManager& level, const engine::GameObject* camera) {
  const engine::Camera* c = camera ? camera->GetComponent<engine::Camera>() : nullptr;
  // A mapSize of 100 gives a half-extent of 55, so the view spans 110.
  if (!c) return level.mapSize * 0.55f;
  // A camera 50 above the map centre with a 60 degree field of view covers about 28.9 to each
  // side. The minimum of 1 keeps the extent positive for a camera level with the ground or below
  // it.
  const float height = std::max(1.0f, camera->transform().position().y - level.mapCenter.y);
  return height * std::tan(c->fieldOfView * 0.5f * PI / 180);
}

}  // namespace

void RadarController::Awake() {
  UICanvas::Awake();
  instance_ = this;
  takesFocus = false;
  engine::Handle<RadarController> self(this);
  // Subscribed from Awake to OnDestroy and not with enabling, so deaths are marked while the radar
  // is disabled too.
  dieToken_ = Character::OnDie.Subscribe([self](Character& victim, Character*) {
    if (RadarController* radar = self.Get()) radar->SpawnCombatMark(victim.transform().position());
  });
}

void RadarController::OnDestroy() {
  Character::OnDie.Unsubscribe(dieToken_);
  UnsubscribeBigRadar();
  if (instance_.Get() == this) instance_.Reset();
  UICanvas::OnDestroy();
}

void RadarController::OnEnable() {
  // The handle is empty until Build has run.
  if (engine::GameObject* camera = RadarCamera.Get()) camera->SetActive(true);
  SubscribeBigRadar();
}

void RadarController::OnDisable() {
  if (engine::GameObject* camera = RadarCamera.Get()) camera->SetActive(false);
  UnsubscribeBigRadar();
  // Called directly because the broker listener has just been removed. Without it the next enable
  // would start with the big frame and no following.
  if (bigRadar_) OnCloseBigRadar();
}

void RadarController::SubscribeBigRadar() {
  EventBroker* broker = EventBroker::Instance();
  // The flag stops a second pair of listeners, whose tokens would overwrite the first pair's and
  // leave those impossible to remove.
  if (!broker || bigSubscribed_) return;
  engine::Handle<RadarController> self(this);
  openToken_ = broker->OnOpenBigRadar.AddListener([self] {
    if (RadarController* radar = self.Get()) radar->OnOpenBigRadar();
  });
  closeToken_ = broker->OnCloseBigRadar.AddListener([self] {
    if (RadarController* radar = self.Get()) radar->OnCloseBigRadar();
  });
  bigSubscribed_ = true;
}

void RadarController::UnsubscribeBigRadar() {
  if (EventBroker* broker = EventBroker::Instance(); broker && bigSubscribed_) {
    broker->OnOpenBigRadar.RemoveListener(openToken_);
    broker->OnCloseBigRadar.RemoveListener(closeToken_);
  }
  bigSubscribed_ = false;
}

void RadarController::Build() {
  engine::GameObject& root = gameObject();
  engine::GameObject& camera = root.engine().CreateGameObject("RadarCamera");
  // Kept across level loads, as the handle is set only here and serves each level in turn.
  root.engine().DontDestroyOnLoad(camera);
  RadarCamera = &camera;

  engine::ui::Image& back = widgets::Panel(root, "Radar", {1, 1}, {-30, -30}, MINI_SIZE, theme::TITLE_BAR.WithAlpha(0.85f));
  frame = &engine::ui::RectOf(back.gameObject());
  engine::GameObject& mapArea = widgets::Element(back.gameObject(), "Map", {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::ui::RectOf(mapArea).Stretch({8, 8}, {8, 8});
  mapArea.AddComponent<engine::ui::RectMask>();  // clips what is below it, so the map goes on a child
  // The view takes no raycasts, so it does not catch taps meant for the button on the panel.
  view = &widgets::Fill(mapArea, "View").AddComponent<MinimapView>();
  engine::GameObject& arrow = widgets::Picture(mapArea, "Player", std::string(pictures::RADAR_ARROW), {0.5f, 0.5f}, {0, 0},
                                               {40, 40}, MinimapIconManager::PLAYER_COLOR)
                                  .gameObject();
  rectPlayerTransform = &engine::ui::RectOf(arrow);
  // A tap on the map opens the big radar, another one closes it.
  auto& tap = back.gameObject().AddComponent<engine::ui::Button>();
  engine::Handle<RadarController> self(this);
  tap.onClick.Subscribe([self] {
    RadarController* radar = self.Get();
    EventBroker* broker = EventBroker::Instance();
    if (!radar || !broker) return;
    // Goes through the broker instead of calling the handlers, so every listener hears of it;
    // bigRadar_ changes only in the handlers.
    if (radar->bigRadar_) broker->EmitCloseBigRadar();
    else broker->EmitOpenBigRadar();
  });
  widgets::Label(back.gameObject(), "North", "N", {0.5f, 1}, {0, -4}, {60, 40}, theme::SMALL_SIZE, theme::TEXT_DIM);
  BuildCompass();
}

// A strip under the level strip; its ends are the compass's boundaries, right end first.
void RadarController::BuildCompass() {
  constexpr float WIDTH = 640;
  engine::ui::Image& strip = widgets::Panel(gameObject(), "Compass", {0.5f, 1}, {0, -206}, {WIDTH, 46}, theme::STRIP);
  strip.raycastTarget = false;
  Compass& compass = strip.gameObject().AddComponent<Compass>();
  // The ends sit at x = 296 and -296, half of 640 less 24. A strip fraction of 0.25 therefore puts
  // the south mark at 148.
  engine::GameObject& right = widgets::Element(strip.gameObject(), "Right", {0.5f, 0.5f}, {WIDTH / 2 - 24, 0}, {1, 1});
  engine::GameObject& left = widgets::Element(strip.gameObject(), "Left", {0.5f, 0.5f}, {-WIDTH / 2 + 24, 0}, {1, 1});
  compass.boundaries = {&engine::ui::RectOf(right), &engine::ui::RectOf(left)};
  compass.SouthMark = &engine::ui::RectOf(
      widgets::Label(strip.gameObject(), "South", "S", {0.5f, 0.5f}, {0, 0}, {60, 46}, theme::BODY_SIZE, theme::PRIMARY)
          .gameObject());
}

// Icons are handed out on opening; Refresh does not do it for a new level.
void RadarController::OnOpened() { MinimapIconManager::AttachToLevelCharacters(); }

// Starts over for the current level: old deaths are dropped and the geometry is gathered once, so
// later changes to the level's boxes do not reach the map before the next refresh.
void RadarController::Refresh() {
  LevelManager* level = Level();
  mappedLevel_ = level;
  combatMarks_.clear();
  if (MinimapView* v = view.Get()) v->footprints = level ? GatherFootprints(gameObject().engine()) : std::vector<MapFootprint>{};
  // The hub drops these listeners whenever a level loads.
  bigSubscribed_ = false;
  // While the radar is disabled, subscribing is left to OnEnable.
  if (isActiveAndEnabled()) SubscribeBigRadar();
}

void RadarController::SpawnCombatMark(const Vector3& position) {
  combatMarks_.push_back(position);
  // Past the limit the oldest death is dropped first.
  if (combatMarks_.size() > MAX_COMBAT_MARKS) combatMarks_.erase(combatMarks_.begin());
}

void RadarController::OnOpenBigRadar() {
  // A repeated open must stop here: it would save the big extent as oldOrthoSize, and closing
  // could no longer bring back the small one.
  if (bigRadar_) return;
  engine::Log::Info("Open big radar");
  bigRadar_ = true;
  following_ = false;
  const LevelManager* level = Level();
  const Character* player = level ? level->Player() : nullptr;
  engine::GameObject* bigCamera = level ? level->BigRadarCamera() : nullptr;
  if (engine::GameObject* camera = RadarCamera.Get(); camera && level) {
    Vector3 at = bigCamera ? bigCamera->transform().position() : level->mapCenter;
    // The height is taken from the player, or from the map centre when there is none. The drawn
    // map uses only this object's x and z.
    at.y = (player ? player->transform().position().y : level->mapCenter.y) + BIG_RADAR_ABOVE_PLAYER;
    camera->transform().SetPosition(at);
  }
  oldOrthoSize = orthographicSize;
  // Without a level the extent stays as it was and only the frame grows.
  if (level) orthographicSize = BigRadarSize(*level, bigCamera);
  PlaceFrame();
}

void RadarController::OnCloseBigRadar() {
  if (!bigRadar_) return;
  bigRadar_ = false;
  // The camera object is not moved back here; with following on again, LateUpdate puts it over the
  // player.
  following_ = true;
  orthographicSize = oldOrthoSize;
  PlaceFrame();
}

// The big map draws over the match's buttons, hints and crosshair, and the compass under the
// level strip steps aside: the map says north itself.
void RadarController::PlaceFrame() {
  if (auto* canvas = gameObject().GetComponent<engine::ui::Canvas>()) {
    canvas->sortingOrder = bigRadar_ ? BIG_RADAR_SORTING_ORDER : SORTING_ORDER;
  }
  // Found by name, so this must match the name BuildCompass gives the strip.
  if (engine::Transform* compass = transform().Find("Compass")) compass->gameObject().SetActive(!bigRadar_);
  engine::ui::RectTransform* f = frame.Get();
  if (!f) return;
  if (bigRadar_) {
    f->Place({0.5f, 0.5f}, {0, 0}, BIG_SIZE, {0.5f, 0.5f});
  } else {
    f->Place({1, 1}, {-30, -30}, MINI_SIZE, {1, 1});
  }
}

void RadarController::FollowPlayer(const Character& player) {
  if (engine::GameObject* camera = RadarCamera.Get()) {
    camera->transform().SetPosition(player.transform().position() + Vector3(0, FOLLOW_HEIGHT, 0));
  }
}

void RadarController::ReadRadarKey() {
  engine::GameControls& controls = engine::Input::controls();
  EventBroker* broker = EventBroker::Instance();
  if (!broker) return;
  // The big map is held open by the key: pressing opens it and releasing closes it, including one
  // that a tap had opened.
  if (controls.GetButtonDown(engine::control::TAB)) broker->EmitOpenBigRadar();
  if (controls.GetButtonUp(engine::control::TAB)) broker->EmitCloseBigRadar();
}

void RadarController::LateUpdate() {
  LevelManager* level = Level();
  // Comes before the key is read, because Refresh renews the broker listeners that the key's
  // events rely on.
  if (level != mappedLevel_.Get()) Refresh();
  ReadRadarKey();
  const Character* player = level ? level->Player() : nullptr;
  // Following is off while the big radar is open, so the position chosen in OnOpenBigRadar stays.
  if (player && following_) FollowPlayer(*player);
  // North stays up; the arrow shows where the view looks.
  const CameraController* camera = CameraController::Instance();
  if (engine::ui::RectTransform* arrow = rectPlayerTransform.Get()) {
    arrow->transform().SetLocalEulerAngles({0, 0, -(camera ? camera->Yaw() : 0)});
    const bool centred = following_ && player;
    arrow->gameObject().SetActive(player != nullptr);
    if (MinimapView* v = view.Get(); v && !centred && player) {
      // The arrow is placed by its offset from the middle of the map, so the rectangle's centre is
      // taken off again. While following, the player is the middle and the offset is 0.
      arrow->anchoredPosition = v->ToLocal(Flat(player->transform().position()), v->rectTransform().rect()) -
                                v->rectTransform().rect().center();
    } else {
      arrow->anchoredPosition = Vector2(0);
    }
  }
  if (MinimapView* v = view.Get()) {
    if (const engine::GameObject* cam = RadarCamera.Get()) v->centre = Flat(cam->transform().position());
    v->orthographicSize = orthographicSize;
    // Without a player, height 0 decides which geometry counts as overhead.
    v->playerHeight = player ? player->transform().position().y : 0;
    FillMarks();
  }
}

// Rebuilds the list from nothing on each call and expects a live view, which LateUpdate has
// checked. Marks draw in list order: items lowest, deaths above them, characters on top.
void RadarController::FillMarks() {
  MinimapView& v = *view;
  v.marks.clear();
  for (const auto& handle : MinimapItem::All()) {
    if (const MinimapItem* item = handle.Get(); item && item->m_renderer && item->isActiveAndEnabled()) {
      v.marks.push_back({Flat(item->transform().position()), theme::GOLD, MapMark::Kind::Item});
    }
  }
  for (const Vector3& mark : combatMarks_) v.marks.push_back({Flat(mark), theme::TEXT.WithAlpha(0.8f), MapMark::Kind::Combat});
  for (const auto& handle : MinimapIconManager::All()) {
    const MinimapIconManager* icon = handle.Get();
    const Character* c = icon ? icon->character.Get() : nullptr;
    // The player is shown by the arrow instead of a mark. Testing c first also covers an icon
    // handle that no longer resolves, since c is null then.
    if (!c || !icon->IsShown() || c->isPlayer || !c->gameObject().activeInHierarchy()) continue;
    v.marks.push_back({Flat(c->transform().position()), icon->sprite, MapMark::Kind::Icon});
  }
}

}  // namespace hh
