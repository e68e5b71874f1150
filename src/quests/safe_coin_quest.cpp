/*
 * Spawns coin boxes at randomly drawn points, hands them to the collection base and shows how many
 * have been taken. Init has to call BeginCollection before ShowLooted, since the mission line and
 * the bar are both worked out from Targets and TakenCount. Each pickup then passes through
 * OnCollect, and the one that completes the set wins the match.
 */
#include "quests/safe_coin_quest.h"

#include "collectibles/collectible.h"
#include "core/list_ulti.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/level_manager.h"
#include "game/world_api.h"
#include "quests/quest_fields.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration reader("SafeCoinQuest", [](engine::GameObject& object, const engine::Json& fields,
                                                               engine::LoadContext& context) {
  auto& quest = object.AddComponent<SafeCoinQuest>();
  quest.coinSafePfbs = quest_fields::Template(context, object, fields, "coinSafePfbs");
  quest.targetTut = quest_fields::Template(context, object, fields, "targetTut");
});

}  // namespace

std::string SafeCoinQuest::MissionText(int looted, int total) {
  if (looted >= total) return "<size=48>Mission Accomplished</size>";
  return "<size=48>Loot all coin boxes </size> " + std::to_string(looted) + "/" + std::to_string(total);
}

bool SafeCoinQuest::CanRun(std::string& why) const {
  const LevelManager* level = Level();
  const WorldAPI* world = level ? level->worldAPI.Get() : nullptr;
  // Display level 7 needs two points and level 8 needs three. Init takes its number from BoxCount
  // too, so this test and the draw agree.
  const int needed = BoxCount(DisplayLevel());
  if (!coinSafePfbs) {
    why = "SafeCoinQuest has no coinSafePfbs";
  } else if (!world || static_cast<int>(world->CoinSafePoints.size()) < needed) {
    why = "WorldAPI has fewer than " + std::to_string(needed) + " CoinSafePoints";
  } else {
    return true;
  }
  return false;
}

void SafeCoinQuest::Init() {
  SideQuest::Init();
  LevelManager* level = Level();
  std::vector<engine::Handle<engine::GameObject>> boxes;
  if (level && level->worldAPI && coinSafePfbs) {
    for (const auto& point : ListUlti::GetRandom(level->worldAPI->CoinSafePoints, BoxCount(DisplayLevel()))) {
      const engine::GameObject* at = point.Get();
      // A point whose object is gone is skipped, which leaves fewer boxes than BoxCount; the total
      // shown comes from Targets, not from BoxCount.
      if (!at) continue;
      engine::GameObject& box = gameObject().engine().Instantiate(*coinSafePfbs, at->transform().position(),
                                                                  at->transform().rotation(), &level->transform());
      boxes.emplace_back(&box);
    }
  }
  panel.ShowCountdown(false);
  panel.ShowProgress(true);
  BeginCollection(std::move(boxes));
  ShowLooted();
}

void SafeCoinQuest::OnCollect(Collectible& item) {
  // The item is marked before AllTaken is asked, or the last box would not win. ShowLooted follows
  // in either case, so the line and the bar include this pickup.
  MarkTaken(item.gameObject());
  if (AllTaken()) WinWithGold();
  ShowLooted();
}

void SafeCoinQuest::ShowLooted() {
  const int total = static_cast<int>(Targets().size());
  panel.SetMission(MissionText(TakenCount(), total));
  // The casts keep the fraction: 1 of 3 fills about 0.33, where integer division would give 0
  // until the last box. An empty set gives 0 and avoids dividing by zero.
  panel.SetProgress(total > 0 ? static_cast<float>(TakenCount()) / static_cast<float>(total) : 0);
}

}  // namespace hh
