/*
 * Shows and hides the first levels' hints. Build makes the widgets hidden, and Update then polls
 * the game state, turning the move and look hints on when a match runs and off in the lobby or at
 * the end. Putting the walking hint away goes through OnTouchMoveJoystick, which both Update and
 * Hide raise. The attack hint runs on its own: Tutorial_HowToKill adds a ShowHowToKillAction to
 * the in-game state, whose OnEnter starts a coroutine that replays a tween and whose OnExit stops
 * both. Widgets are held by handles that are checked at each use.
 */
#include "ui/tutorials/ui_tutorials.h"

#include <algorithm>
#include <cmath>

#include "controls/input_manager.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "ui/framework/screen_context.h"
#include "ui/framework/ui_theme.h"
#include "ui/framework/widgets.h"
#include "ui/pictures/ui_pictures.h"

namespace hh {

namespace {

using engine::Vector2;

constexpr float HAND_SIZE = 150;
constexpr float FADE_SECONDS = 0.7f, HOLD_SECONDS = 0.3f, SWEEP_SECONDS = 1;
constexpr float LARGE = 3;

// Falls back to LOBBY while there is no game manager or state controller, so Update keeps the
// hints away until a match can be running.
GameState State() {
  const GameManager* game = GameManager::Instance();
  return game && game->GameStateController ? game->GameStateController->CurrentGameState() : GameState::LOBBY;
}

// Only the first finger is looked at, and only on the frame its touch begins; the count is tested
// first so that GetTouch(0) has a touch to read.
bool AnyPress() {
  return engine::Input::anyKeyDown() || engine::Input::GetMouseButtonDown(0) ||
         (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
}

bool ReleasedThisFrame() {
  return engine::Input::GetMouseButtonUp(0) || InputManager::GetFireInputReleased() ||
         (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended);
}

}  // namespace

// --- The walking hand -----------------------------------------------------------------------

void TutHand::OnEnable() {
  // Filled only when empty, so enabling again does not append the points twice and a path set
  // beforehand is kept. If this runs before Build has added the points, the path stays empty and
  // the next enable fills it.
  if (paths.empty()) {
    for (const auto& point : listTransPoint) {
      if (const engine::ui::RectTransform* p = point.Get()) paths.push_back(p->anchoredPosition);
    }
  }
  time_ = 0;
  // Update may have hidden the hand during an earlier showing; this is the one place that turns it
  // back on.
  if (engine::ui::RectTransform* hand = transHands.Get()) hand->gameObject().SetActive(true);
}

void TutHand::OnDisable() { time_ = 0; }

// Spreads a pass evenly over the segments, whatever their lengths. With Build's five points there
// are four segments: t = 0.75 gives 0.75 / 2 * 4 = 1.5, so segment 1 at f = 0.5, halfway from (70,
// -40) to (70, 60), which is (70, 10). Negative times count as 0.
Vector2 TutHand::PositionAt(float t) const {
  if (paths.empty()) return Vector2(0);
  // A single point has no segment, and the size() - 2 below would wrap around for it.
  if (paths.size() == 1) return paths.front();
  const float along = std::fmod(std::max(t, 0.0f), PASS_SECONDS) / PASS_SECONDS * static_cast<float>(paths.size() - 1);
  // The cap keeps segment + 1 inside the path even if rounding brings `along` up to the last
  // point.
  const size_t segment = std::min(static_cast<size_t>(along), paths.size() - 2);
  const float f = along - static_cast<float>(segment);
  return paths[segment] + (paths[segment + 1] - paths[segment]) * f;
}

void TutHand::Update() {
  engine::ui::RectTransform* hand = transHands.Get();
  if (!hand) return;
  // Only the hand's object is switched off, not this component's, so the check goes on running.
  // Letting go of the stick does not bring the hand back.
  if (glm::length(InputManager::GetMoveInput()) > 0) {
    hand->gameObject().SetActive(false);
    return;
  }
  // Unscaled time keeps the hand walking while the game's time scale is slowed or zero.
  time_ += engine::Time::unscaledDeltaTime();
  hand->anchoredPosition = PositionAt(time_);
}

// --- The hints' screen ----------------------------------------------------------------------

void UITutorials::Build() {
  takesFocus = false;
  isAutoSetSortingLayer = false;
  engine::GameObject& root = gameObject();
  // The walking hint: a hand circling where the floating stick comes up, and its line; the
  // looking hint is the line under it.
  engine::GameObject& move = widgets::Element(root, "MoveTuts", {0, 0}, {0, 0}, {0, 0});
  engine::ui::RectOf(move).Stretch();
  MoveTuts = &move;
  engine::GameObject& stick = widgets::Element(move, "Stick", {0, 0}, {300, 420}, {260, 260});
  widgets::Picture(stick, "Ring", "Ring", {0.5f, 0.5f}, {0, 0}, {220, 220}, theme::TEXT.WithAlpha(0.5f));
  TutHand& walker = stick.AddComponent<TutHand>();
  // The last point repeats the first, which closes the loop: when the pass wraps around, the hand
  // does not jump. Each side takes half a second, so the 140-unit sides are walked faster than the
  // 100-unit ones.
  for (const Vector2 point : {Vector2(-70, -40), Vector2(70, -40), Vector2(70, 60), Vector2(-70, 60), Vector2(-70, -40)}) {
    engine::GameObject& marker = widgets::Element(stick, "Point", {0.5f, 0.5f}, point, {1, 1});
    walker.listTransPoint.emplace_back(&engine::ui::RectOf(marker));
  }
  walker.transHands = &engine::ui::RectOf(
      widgets::Picture(stick, "Hand", std::string(pictures::HAND), {0.5f, 0.5f}, {0, 0}, {HAND_SIZE, HAND_SIZE}).gameObject());
  engine::ui::Image& moveLine = widgets::Panel(move, "Line", {0.5f, 0}, {0, 236}, {900, 64}, theme::STRIP);
  moveLine.raycastTarget = false;
  widgets::FillLabel(moveLine.gameObject(), "Text", "MOVE:  W A S D,  ARROWS  OR  THE LEFT STICK", theme::SMALL_SIZE,
                     theme::TEXT);
  engine::ui::Image& lookLine = widgets::Panel(root, "LookTuts", {0.5f, 0}, {0, 160}, {900, 64}, theme::STRIP);
  lookLine.raycastTarget = false;
  LookTuts = &lookLine.gameObject();
  widgets::FillLabel(lookLine.gameObject(), "Text", "LOOK:  THE MOUSE  OR  THE RIGHT STICK", theme::SMALL_SIZE,
                     theme::TEXT);
  engine::GameObject& look = lookLine.gameObject();

  engine::GameObject& kill = widgets::Element(root, "HowToKill", {0.5f, 0.5f}, {0, 170}, {900, 300});
  Tutorial_HowToKill& tutorial = kill.AddComponent<Tutorial_HowToKill>();
  engine::ui::Image& hand = widgets::Picture(kill, "Hand", std::string(pictures::HAND), {0.5f, 0.5f}, {0, 0},
                                             {HAND_SIZE, HAND_SIZE});
  tutorial.handImg = &hand;
  tutorial.handRectTransform = &engine::ui::RectOf(hand.gameObject());
  tutorial.text = &widgets::Label(kill, "Text", "CLICK OR RT TO ATTACK", {0.5f, 0}, {0, 0}, {900, 70}, theme::HEADING_SIZE,
                                  theme::PRIMARY);
  tutorial.text->gameObject().SetActive(false);
  // Needs handImg and handRectTransform set above. It leaves the hand fully transparent, so it
  // stays unseen until the first sweep although its object is active.
  tutorial.ResetHand();
  howToKill = &tutorial;

  // Both hints wait switched off until Update finds a match on an early enough level.
  move.SetActive(false);
  look.SetActive(false);
  engine::Handle<UITutorials> self(this);
  // Hides the walking hint alone; the look hint has its own condition in Update.
  OnTouchMoveJoystick.Subscribe([self] {
    UITutorials* t = self.Get();
    if (engine::GameObject* m = t ? t->MoveTuts.Get() : nullptr) m->SetActive(false);
  });
}

void UITutorials::Update() {
  const GameState state = State();
  const bool tutorialLevel = screen::DisplayLevel() <= UP_TO_LEVEL;
  // isActive means that this match's hints have been given, not that they are still visible. It
  // stays true after the player dismisses them, so they do not return until the lobby or the end
  // of the game clears it.
  if (!isActive) {
    if (state != GameState::IN_GAME || !tutorialLevel) return;
    for (const auto& hint : {MoveTuts, LookTuts}) {
      if (engine::GameObject* h = hint.Get()) h->SetActive(true);
    }
    isActive = true;
    isHiding = false;
    // Returning here leaves the press test to the next frame, so a press on the frame the hints
    // appear does not dismiss them.
    return;
  }
  // Other states, such as a pause, fall through and leave the hints as they are.
  if (state == GameState::LOBBY || state == GameState::END_GAME) {
    for (const auto& hint : {MoveTuts, LookTuts}) {
      if (engine::GameObject* h = hint.Get()) h->SetActive(false);
    }
    isActive = false;
    return;
  }
  const engine::GameObject* move = MoveTuts.Get();
  if (move && move->activeSelf() && AnyPress()) OnTouchMoveJoystick.Invoke();
  // The look hint goes once the player has looked around.
  engine::GameObject* look = LookTuts.Get();
  if (look && look->activeSelf() && glm::length(InputManager::GetLookInput()) > 0) look->SetActive(false);
}

// Puts the walking hint away by the same event as a key press; isActive is untouched, so Update
// does not show it again in this match.
void UITutorials::Hide() {
  isHiding = true;
  OnTouchMoveJoystick.Invoke();
}

// --- The how-to-attack hand ------------------------------------------------------------------

void Tutorial_HowToKill::Start() {
  GameManager* game = GameManager::Instance();
  // An action that is already set is kept, so the in-game state never gets a second one from this
  // component.
  if (!game || !game->GameStateController || !game->GameStateController->inGameState || action) return;
  action = std::make_shared<ShowHowToKillAction>(*game->GameStateController->inGameState, *this);
  game->GameStateController->inGameState->AddAction(action);
}

void Tutorial_HowToKill::OnDestroy() {
  GameManager* game = GameManager::Instance();
  // The game manager or its states may already be gone at shutdown, in which case there is nothing
  // to remove the action from.
  if (action && game && game->GameStateController && game->GameStateController->inGameState) {
    game->GameStateController->inGameState->RemoveAction(*action);
  }
  action.reset();
}

// Only x is moved, so the height chosen in Build is kept.
void Tutorial_HowToKill::ResetHand() {
  engine::ui::RectTransform* hand = handRectTransform.Get();
  if (hand) {
    hand->anchoredPosition.x = ShowHowToKillAction::START_X;
    hand->transform().SetLocalScale(engine::Vector3(LARGE, LARGE, 1));
  }
  if (engine::ui::Image* image = handImg.Get()) image->color = engine::ui::Color::White().WithAlpha(0);
}

// 0.7 + 0.3 + 1 + 0.7 = 2.7 s. This must match the steps appended in Play; the joined fades run
// beside the scaling and add no time.
float ShowHowToKillAction::SequenceSeconds() { return FADE_SECONDS + HOLD_SECONDS + SWEEP_SECONDS + FADE_SECONDS; }

void ShowHowToKillAction::OnEnter() {
  Tutorial_HowToKill* tutorial = tutorialHowToKill.Get();
  // On later levels no coroutine starts, so loop_ stays null and OnExit has none to stop.
  if (!tutorial || screen::DisplayLevel() > UITutorials::UP_TO_LEVEL) return;
  tutorial->ResetHand();
  if (engine::ui::Text* t = tutorial->text.Get()) t->gameObject().SetActive(true);
  loop_ = tutorial->StartCoroutine(Loop());
}

// Checked only between sweeps: a release seen there ends the hint for the match.
engine::Routine ShowHowToKillAction::Loop() {
  while (true) {
    if (released ? released() : ReleasedThisFrame()) break;
    Play();
    // Sweeps start 2.7 + 2 = 4.7 s apart, in real time. Waiting for less than the sequence lasts
    // would make Play cut off a sweep that is still running.
    co_await engine::WaitRealtime{SequenceSeconds() + PAUSE_SECONDS};
  }
  // Makes IsLooping report false and keeps OnExit from stopping a routine that has already ended.
  loop_ = {};
  if (Tutorial_HowToKill* tutorial = tutorialHowToKill.Get()) {
    if (engine::ui::Text* t = tutorial->text.Get()) t->gameObject().SetActive(false);
  }
}

void ShowHowToKillAction::Play() {
  Tutorial_HowToKill* tutorial = tutorialHowToKill.Get();
  engine::ui::RectTransform* hand = tutorial ? tutorial->handRectTransform.Get() : nullptr;
  engine::ui::Image* image = tutorial ? tutorial->handImg.Get() : nullptr;
  if (!hand || !image) return;
  ++plays;
  tutorial->ResetHand();
  engine::TweenManager& tweens = tutorial->gameObject().engine().tweens();
  // Two sequences must not drive the same hand, so whatever is left of the last one ends first.
  tweens.Kill(sequence_);
  const engine::ObjectId owner = tutorial->GetInstanceId();
  engine::Handle<engine::ui::RectTransform> handHandle(hand);
  engine::Handle<engine::ui::Image> imageHandle(image);
  // The setters run on later frames, so they hold handles and look the widgets up each time
  // instead of keeping raw pointers.
  auto alpha = [imageHandle](float a) {
    if (engine::ui::Image* i = imageHandle.Get()) i->color.a = a;
  };
  auto x = [handHandle](float value) {
    if (engine::ui::RectTransform* h = handHandle.Get()) h->anchoredPosition.x = value;
  };
  // The hand shrinks from 3 to 1 and fades in until 0.7 s, rests until 1.0 s, slides from -200 to
  // 200 until 2.0 s, then grows and fades out until 2.7 s.
  engine::Tween& sequence = tweens.Sequence(owner);
  sequence.Append(tweens.Scale(hand->transform(), engine::Vector3(1), FADE_SECONDS).SetEase(engine::Ease::InCubic));
  sequence.Join(tweens.Float(owner, 0, 1, FADE_SECONDS, alpha).SetEase(engine::Ease::InCubic));
  sequence.AppendInterval(HOLD_SECONDS);
  sequence.Append(tweens.Float(owner, START_X, END_X, SWEEP_SECONDS, x).SetEase(engine::Ease::InOutQuad));
  sequence.Append(tweens.Scale(hand->transform(), engine::Vector3(LARGE, LARGE, 1), FADE_SECONDS).SetEase(engine::Ease::OutCubic));
  sequence.Join(tweens.Float(owner, 1, 0, FADE_SECONDS, alpha).SetEase(engine::Ease::OutCubic));
  sequence.AppendCallback([handHandle] {
    if (engine::ui::RectTransform* h = handHandle.Get()) h->anchoredPosition.x = START_X;
  });
  sequence.SetUpdate(true);
  sequence_ = sequence.id();
}

void ShowHowToKillAction::OnExit() {
  Tutorial_HowToKill* tutorial = tutorialHowToKill.Get();
  if (!tutorial) return;
  // The coroutine stops before the tween is killed, so it cannot start another sweep. The reset at
  // the end clears a hand caught in the middle of its slide.
  if (!loop_.IsNull()) tutorial->StopCoroutine(loop_);
  loop_ = {};
  tutorial->gameObject().engine().tweens().Kill(sequence_);
  if (engine::ui::Text* t = tutorial->text.Get()) t->gameObject().SetActive(false);
  tutorial->ResetHand();
}

}  // namespace hh
