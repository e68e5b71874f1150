/*
 * Follows each match by polling the game state and turns it into one printed scoreboard line, with
 * running totals for a closing summary. Check drives it: the first look at IN_GAME starts a fresh
 * record, END_GAME closes and prints it, and a return to the lobby drops it. Between those points,
 * two event subscriptions add deaths and used boosters to the current record. The flag inMatch_
 * gates both the events and the state changes, so an end screen that stays up for many frames is
 * counted once.
 */
#include "autopilot/match_report.h"

#include "characters/character.h"
#include "collectibles/booster_buttons.h"
#include "engine/core/time.h"
#include "game/game_fsm.h"
#include "game/game_manager.h"
#include "game/level_manager.h"
#include "quests/side_quest_manager.h"
#include "weapons/character_weapon_manager.h"
#include "weapons/weapon.h"

namespace autopilot {
namespace {

// Without a game manager or state controller this answers LOBBY, which Check treats as no match
// running, so a record still open at that point is dropped rather than ended.
hh::GameState CurrentState() {
  hh::GameManager* game = hh::GameManager::Instance();
  return game && game->GameStateController ? game->GameStateController->CurrentGameState() : hh::GameState::LOBBY;
}

int Gold() {
  hh::GameManager* game = hh::GameManager::Instance();
  return game && game->profile ? game->GetProfile().GetGold() : 0;
}

const char* ResultName(hh::LevelResult result) {
  switch (result) {
    case hh::LevelResult::Win: return "win";
    case hh::LevelResult::Lose: return "lose";
    case hh::LevelResult::NotDecided: break;
  }
  return "undecided";
}

}  // namespace

// Both handlers capture this, so the report has to stay at one address for as long as it is
// subscribed. The tokens are kept so that the destructor can take the handlers off again;
// otherwise a later death would call into a destroyed report.
MatchReport::MatchReport(std::FILE* out) : out_(out) {
  dieToken_ = hh::Character::OnDie.Subscribe([this](hh::Character& victim, hh::Character* killer) { OnDie(victim, killer); });
  boosterToken_ = hh::BoosterButton::OnBoosterUsed.Subscribe([this](hh::BoosterButton&) {
    if (inMatch_) ++current_.boosters;
  });
}

MatchReport::~MatchReport() {
  hh::Character::OnDie.Unsubscribe(dieToken_);
  hh::BoosterButton::OnBoosterUsed.Unsubscribe(boosterToken_);
}

// The state is read once, so all three tests judge the same moment. A match is recognised only if
// some call sees IN_GAME; seeing END_GAME without it counts nothing.
int MatchReport::Check() {
  const hh::GameState state = CurrentState();
  if (!inMatch_ && state == hh::GameState::IN_GAME) Begin();
  // A match given up (back in the lobby without an end screen) is not counted.
  if (inMatch_ && state == hh::GameState::LOBBY) inMatch_ = false;
  if (inMatch_ && state == hh::GameState::END_GAME) {
    const hh::LevelManager* level = hh::LevelManager::Instance();
    End(level ? level->result : hh::LevelResult::NotDecided);
  }
  return ended_;
}

// Start time and gold are snapshots that End subtracts from, so a player who enters with 120 gold
// and ends with 150 is credited with 30. Assigning a new Match also clears the boosters and kills
// of the match before.
void MatchReport::Begin() {
  inMatch_ = true;
  current_ = Match{};
  const hh::GameManager* game = hh::GameManager::Instance();
  const hh::LevelManager* level = hh::LevelManager::Instance();
  current_.level = game ? game->CurrentLevel() : 0;
  current_.playerRole = level ? level->playerRole : hh::Role::Human;
  current_.startTime = engine::Time::time();
  current_.startGold = Gold();
}

// Clearing inMatch_ first keeps the next Check from ending the same match again. The new value of
// ended_ doubles as the match number in the printed line, so numbering starts at 1.
void MatchReport::End(hh::LevelResult result) {
  inMatch_ = false;
  ++ended_;
  const float seconds = engine::Time::time() - current_.startTime;
  totalSeconds_ += seconds;
  // Picked up during the match: the win screen's pay-out comes after the match has ended.
  const int gold = Gold() - current_.startGold;
  totalGold_ += gold;
  // Indexing creates a zeroed tally the first time a role is played, so the summary lists only
  // roles that occurred.
  RoleTally& tally = byRole_[current_.playerRole];
  ++tally.played;
  // The comparison adds 1 for a win and 0 for a loss or an undecided match, both of which still
  // count as played.
  tally.won += result == hh::LevelResult::Win;
  const hh::SideQuestManager* quests = hh::SideQuestManager::Instance();
  const char* quest = quests ? quests->CurrentKind() : "None";
  const bool questDone = quests && quests->IsCurrentQuestCompleted();
  std::fprintf(out_, "match %d: level %d role %s quest %s objective %s result %s duration %.1fs gold %d boosters %d kills",
               ended_, current_.level, hh::RoleName(current_.playerRole), quest, questDone ? "done" : "open",
               ResultName(result), seconds, gold, current_.boosters);
  // These pieces continue the line begun above. The map is ordered by name, so equal kills print
  // in the same order whatever order they happened in.
  if (current_.killsByWeapon.empty()) std::fprintf(out_, " none");
  for (const auto& [kind, count] : current_.killsByWeapon) std::fprintf(out_, " %s=%d", kind.c_str(), count);
  std::fprintf(out_, "\n");
  std::fflush(out_);
}

// Counts deaths of any character during a match, whoever caused them, and not just the player's
// kills.
void MatchReport::OnDie(hh::Character&, hh::Character* killer) {
  if (inMatch_) ++current_.killsByWeapon[WeaponKindOf(killer)];
}

void MatchReport::PrintSummary() const {
  std::fprintf(out_, "summary: %d matches, mean duration %.1fs, mean gold %.1f", ended_,
               ended_ ? totalSeconds_ / ended_ : 0.0f, ended_ ? static_cast<float>(totalGold_) / ended_ : 0.0f);
  // Three matches as one role with two wins give "win rate 0.67 (2/3)".
  for (const auto& [role, tally] : byRole_) {
    std::fprintf(out_, ", %s win rate %.2f (%d/%d)", hh::RoleName(role),
                 tally.played ? static_cast<float>(tally.won) / tally.played : 0.0f, tally.won, tally.played);
  }
  std::fprintf(out_, "\n");
  std::fflush(out_);
}

// A missing killer gives "none", while a killer without a named weapon gives "unarmed". The weapon
// is looked up when the death is reported and is the first in the killer's list.
std::string WeaponKindOf(const hh::Character* killer) {
  if (!killer) return "none";
  const hh::CharacterWeaponManager* weapons = killer->WeaponManager();
  const hh::Weapon* inHand = weapons && !weapons->IsNull() ? weapons->Weapons().front().Get() : nullptr;
  if (!inHand || !inHand->Data || inHand->Data->name.empty()) return "unarmed";
  return inHand->Data->name;
}

}  // namespace autopilot
