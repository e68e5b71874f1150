/*
 * Picks the side quest a match plays, starts it and slides its panel into place. DelayInit
 * schedules Init, which takes an index from ChooseQuest, tests it with CanRun and falls back to
 * index 0 when it cannot run. From then on currentQuest and started_ feed the queries about the
 * running quest as well as Hide and Show. Until started_ is set, CurrentQuest is null, the kind
 * reads "Kill" and the goal is elimination. All quest panels hang under the one root that
 * PanelRoot makes on demand.
 */
#include "quests/side_quest_manager.h"

#include <algorithm>

#include "characters/content_refs.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "game/game_manager.h"
#include "progression/player_data_manager.h"
#include "quests/side_quest.h"

namespace hh {

namespace {

constexpr int FIRST_DRAWN_LEVEL = 6;
// Index 0 is in twice, so four draws from a full bag give quest 0 twice and quests 1 and 2 once
// each.
const std::vector<int> FULL_BAG = {0, 0, 1, 2};

engine::ComponentReaderRegistration reader("SideQuestManager", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  auto& manager = object.AddComponent<SideQuestManager>();
  content::ComponentRefs<SideQuest>(context, object, fields, "quests", manager, &SideQuestManager::quests);
  // Despite its name, the list holds the indices that may still be drawn. The field is optional:
  // an empty list is filled from FULL_BAG at the first draw.
  const auto bag = fields.find("excludeQuests");
  if (bag != fields.end()) {
    engine::JsonReader values(fields, context.file());
    manager.excludeQuests = values.Root().Ints("excludeQuests", engine::AtLeast(0));
    if (!values.ok()) context.Error(object, "excludeQuests", "expected a list of quest indices (0 or more)");
  }
  manager.beginTween = context.Vec3(object, fields, "beginTween", manager.beginTween);
  manager.endTween = context.Vec3(object, fields, "endTween", manager.endTween);
});

int DisplayLevelNow() {
  const GameManager* game = GameManager::Instance();
  return game ? game->dataLevel.displayLevel : 1;
}

std::string LevelName() {
  const GameManager* game = GameManager::Instance();
  return game ? "Level" + std::to_string(game->CurrentLevel()) : std::string("the level");
}

// Null once the object is gone, which lets a running tween step do nothing instead of touching a
// dead panel.
engine::ui::RectTransform* RectOfHandle(const engine::Handle<engine::GameObject>& object) {
  engine::GameObject* o = object.Get();
  return o ? &engine::ui::RectOf(*o) : nullptr;
}

}  // namespace

void SideQuestManager::Awake() {
  // The first manager keeps the instance; a later one destroys its own object and returns without
  // registering.
  if (instance_ && instance_.Get() != this) {
    gameObject().engine().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

// Null has two causes, an index outside the list or a listed quest that no longer exists, and
// callers treat them alike.
SideQuest* SideQuestManager::QuestAt(int index) const {
  if (index < 0 || index >= static_cast<int>(quests.size())) return nullptr;
  return quests[static_cast<size_t>(index)].Get();
}

SideQuest* SideQuestManager::CurrentQuest() const { return started_ ? QuestAt(currentQuest) : nullptr; }

const char* SideQuestManager::CurrentKind() const {
  const SideQuest* quest = CurrentQuest();
  return quest ? quest->KindName() : "Kill";
}

void SideQuestManager::CurrentGoal(QuestGoal& goal) const {
  if (const SideQuest* quest = CurrentQuest()) {
    quest->Goal(goal);
    return;
  }
  goal.action = QuestGoal::Action::Eliminate;
  goal.targets.clear();
}

bool SideQuestManager::IsCurrentQuestCompleted() const {
  const SideQuest* quest = CurrentQuest();
  return quest && quest->IsCompleted();
}

std::string SideQuestManager::MissionText() const {
  const SideQuest* quest = CurrentQuest();
  return quest ? quest->panel.MissionText() : std::string();
}

void SideQuestManager::DelayInit() {
  engine::TweenManager& tweens = gameObject().engine().tweens();
  // Drops a start still pending, so calling DelayInit twice leads to one Init, timed from the
  // second call.
  tweens.KillTarget(GetInstanceId());
  engine::Handle<SideQuestManager> self(this);
  tweens.DelayedCall(GetInstanceId(), START_DELAY, [self] {
    if (SideQuestManager* manager = self.Get()) manager->Init();
  });
}

void SideQuestManager::Init() {
  // A replayed match on a manager that outlives its level starts from nothing.
  for (const auto& handle : quests) {
    if (SideQuest* quest = handle.Get()) quest->gameObject().SetActive(false);
  }
  int index = ChooseQuest(DisplayLevelNow());
  SideQuest* quest = QuestAt(index);
  std::string why = "the level lists no quest at index " + std::to_string(index);
  // CanRun is reached only with a live quest, so the text prepared above survives for a missing
  // one and is replaced when CanRun fails. Index 0 is not tested, being the fallback itself.
  if (index != 0 && (!quest || !quest->CanRun(why))) {
    engine::Log::Problem(LevelName() + ": side quest " + std::to_string(index) + " cannot run (" + why +
                         "); the match plays the elimination quest");
    // Only this match changes to 0; the index ChooseQuest saved stays as it was.
    index = 0;
    quest = QuestAt(0);
  }
  // Both fields are set before quest->Init, because a quest may complete inside it, as NoQuest
  // does, and a listener asking for the current quest must find this one.
  currentQuest = index;
  started_ = true;
  if (!quest) return;  // nothing to show
  quest->Init();
  panelShown = true;
  UIQuestAnimation();
}

// Levels up to 3 play quest 0, level 4 quest 1 and level 5 quest 2, without touching the stored
// index or the bag. From level 6 a valid stored index is used again and the bag is left alone;
// only -1 leads to a new draw. The result is saved either way.
int SideQuestManager::ChooseQuest(int displayLevel) {
  if (displayLevel <= 3) return 0;
  if (displayLevel == 4) return 1;
  if (displayLevel == 5) return 2;
  const int stored = StoredQuest();
  const int index = stored != -1 ? stored : GetNewQuest();
  if (PlayerDataManager* data = PlayerDataManager::Instance()) data->SaveLastQuest(index);
  return index;
}

// A stored index this level does not have (written by another version's content) is dropped.
int SideQuestManager::StoredQuest() {
  const PlayerDataManager* data = PlayerDataManager::Instance();
  const int stored = data ? data->GetLastQuest() : -1;
  // The value -1 means nothing is stored and passes without a report. With three quests listed, 2
  // is accepted, while 3 or -4 is logged and becomes -1.
  if (stored == -1 || (stored >= 0 && stored < static_cast<int>(quests.size()))) return stored;
  engine::Log::Problem(LevelName() + ": the stored side quest " + std::to_string(stored) +
                       " is not one of the level's; a new one is drawn");
  return -1;
}

int SideQuestManager::GetNewQuest() {
  // Refilled before the draw, so the range below is never empty.
  if (excludeQuests.empty()) excludeQuests = FULL_BAG;
  const int drawn = excludeQuests[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(excludeQuests.size())))];
  // Removes one copy only: drawing 0 from {0, 0, 1, 2} leaves {0, 1, 2}, so 0 can come up again
  // before the bag runs out. `drawn` is a copy and stays valid after the erase.
  excludeQuests.erase(std::find(excludeQuests.begin(), excludeQuests.end(), drawn));
  return drawn;
}

// In the window the panel joins the match HUD's canvas, in the slot under its level strip.
// Without a HUD (headless runs, tests) the panel is built all the same, on a holder that no
// canvas draws: the quests write to it and nothing is spent on drawing it.
engine::GameObject& SideQuestManager::PanelRoot() {
  // Built once and reused; if the object has been destroyed the handle reads null and a new root
  // is made.
  if (engine::GameObject* root = panelRoot_.Get()) return *root;
  engine::Engine& engine = gameObject().engine();
  engine::GameObject* hud = engine.FindGameObject(HUD_CANVAS);
  engine::GameObject& holder = hud ? *hud : engine.CreateGameObject("QuestPanelHolder", &transform());
  engine::GameObject& panel = engine::ui::CreateElement(holder, "QuestPanel");
  engine::ui::RectOf(panel).Place({0.5f, 1}, {endTween.x, endTween.y}, {0, 0}, {0.5f, 1});
  if (hud) panel.transform().SetParent(&hud->transform(), false);
  panelRoot_ = &panel;
  return panel;
}

void SideQuestManager::OnDestroy() {
  // A duplicate destroyed in Awake also gets here, and must not clear the instance the first
  // manager holds.
  if (instance_.Get() == this) instance_.Reset();
  // A panel on the HUD outlives the level unless it is taken down with the quests.
  if (engine::GameObject* panel = panelRoot_.Get()) gameObject().engine().Destroy(*panel);
}

// The panel appears in the middle of the screen, waits a second, then settles under the top.
void SideQuestManager::UIQuestAnimation() {
  engine::GameObject& panel = PanelRoot();
  engine::ui::RectTransform& rect = engine::ui::RectOf(panel);
  // The z of beginTween is not a position but the starting scale, used for both x and y. Place and
  // scale are set at once, so the panel waits out the delay at its starting pose.
  rect.anchoredPosition = {beginTween.x, beginTween.y};
  panel.transform().SetLocalScale(engine::Vector3(beginTween.z, beginTween.z, 1));
  engine::TweenManager& tweens = gameObject().engine().tweens();
  const engine::Handle<engine::GameObject> handle(&panel);
  const engine::Vector2 from = rect.anchoredPosition;
  const engine::Vector2 to{endTween.x, endTween.y};
  // t runs from 0 to 1 and blends the two points: from y -400 to y -100, t 0.5 gives -250. The
  // step reaches the panel through a handle because the panel may be destroyed on the way.
  tweens.Float(panel.GetInstanceId(), 0, 1, PANEL_MOVE_SECONDS, [handle, from, to](float t) {
          if (engine::ui::RectTransform* r = RectOfHandle(handle)) r->anchoredPosition = from + (to - from) * t;
        })
      .SetDelay(PANEL_MOVE_DELAY);
  // Has the same length and delay as the move, so both start and end together. The final scale is
  // PANEL_END_SCALE; endTween supplies only x and y.
  tweens.Scale(panel.transform(), engine::Vector3(PANEL_END_SCALE, PANEL_END_SCALE, 1), PANEL_MOVE_SECONDS)
      .SetDelay(PANEL_MOVE_DELAY);
}

void SideQuestManager::Hide() {
  panelShown = false;
  // Deactivating the object runs the quest's OnDisable, which hides its panel and stops its death
  // watch. Its match listeners and done flag stay, so Show can carry on where it left off.
  if (SideQuest* quest = CurrentQuest()) quest->gameObject().SetActive(false);
}

void SideQuestManager::Show() {
  if (SideQuest* quest = CurrentQuest()) {
    quest->gameObject().SetActive(true);
    panelShown = true;
  }
  // Sent after the quest is active again, so a quest that handles the revive does so with its
  // panel and death watch back. It goes out even when no quest is running.
  if (EventBroker* broker = EventBroker::Instance()) broker->OnReviveLevel.Invoke();
}

}  // namespace hh
