/*
 * Holds the state the radar reads for characters and level objects. Both component types keep a
 * static list of their instances and change state on game events: deaths, renewals and the
 * broker's signals. An icon's visibility is its colour, clear meaning hidden, while an item has a
 * plain flag. Listeners capture handles instead of raw pointers and are removed on destruction.
 */
#include "controls/radar/minimap_icons.h"

#include <algorithm>

#include "characters/character.h"
#include "core/event_broker.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "game/game_manager.h"
#include "game/level_manager.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration itemReader("MinimapItem", [](engine::GameObject& object, const engine::Json&,
                                                                 engine::LoadContext&) { object.AddComponent<MinimapItem>(); });

// Without a game manager the level counts as 1, which falls within both level limits.
int DisplayLevel() {
  const GameManager* game = GameManager::Instance();
  return game ? game->dataLevel.displayLevel : 1;
}

LevelManager* Level() {
  const GameManager* game = GameManager::Instance();
  return game ? game->CurrentLevelManager() : LevelManager::Instance();
}

// Drops the entry with this id, along with any handles that no longer resolve.
template <class T>
void Forget(std::vector<engine::Handle<T>>& list, engine::ObjectId id) {
  std::erase_if(list, [id](const engine::Handle<T>& h) { return !h || h.Id() == id; });
}

}  // namespace

void MinimapIconManager::AttachToLevelCharacters() {
  const LevelManager* level = Level();
  if (!level) return;
  for (const auto& handle : level->characters) {
    Character* c = handle.Get();
    if (!c) continue;
    MinimapIconManager* icon = c->gameObject().GetComponent<MinimapIconManager>();
    if (!icon) icon = &c->gameObject().AddComponent<MinimapIconManager>();
    // SetIconColor clears an enemy's red, so the reveal has to come after it. At display level 3
    // enemies show, at 4 they start hidden.
    icon->SetIconColor();
    if (DisplayLevel() <= REVEAL_UP_TO_LEVEL) icon->ShowEnemy();
  }
}

void MinimapIconManager::Awake() {
  all_.emplace_back(this);
  Subscribe();
}

// Runs from Awake and again on each renewal. Each part has its own guard, so a broker that was
// absent the first time is picked up later without anything being subscribed twice.
void MinimapIconManager::Subscribe() {
  if (!character) character = gameObject().GetComponent<Character>();
  engine::Handle<MinimapIconManager> self(this);
  if (Character* c = character.Get(); c && !subscribedTo_) {
    renewToken_ = c->OnRenew.Subscribe([self] {
      if (MinimapIconManager* icon = self.Get()) icon->OnRenew();
    });
    subscribedTo_ = c;
  }
  if (!dieToken_.value) {
    // OnDie is shared by all characters, so each icon has to pick out its own victim.
    dieToken_ = Character::OnDie.Subscribe([self](Character& victim, Character*) {
      if (MinimapIconManager* icon = self.Get(); icon && icon->character.Get() == &victim) icon->sprite = engine::ui::Color::Clear();
    });
  }
  if (EventBroker* broker = EventBroker::Instance(); broker && !brokerSubscribed_) {
    showToken_ = broker->OnShowEnemy.AddListener([self] {
      if (MinimapIconManager* icon = self.Get()) icon->ShowEnemy();
    });
    hideToken_ = broker->OnHideEnemy.AddListener([self] {
      if (MinimapIconManager* icon = self.Get()) icon->HideEnemy();
    });
    brokerSubscribed_ = true;
  }
}

void MinimapIconManager::OnDestroy() {
  // The character or the broker may be gone by now, so each is checked before its tokens are
  // returned.
  if (Character* c = subscribedTo_.Get()) c->OnRenew.Unsubscribe(renewToken_);
  Character::OnDie.Unsubscribe(dieToken_);
  if (EventBroker* broker = EventBroker::Instance(); broker && brokerSubscribed_) {
    broker->OnShowEnemy.RemoveListener(showToken_);
    broker->OnHideEnemy.RemoveListener(hideToken_);
  }
  Forget(all_, GetInstanceId());
}

// Also resets a revealed enemy to clear. With no player in the level nobody counts as an ally, and
// only a character flagged as the player gets a colour.
void MinimapIconManager::SetIconColor() {
  const Character* c = character.Get();
  const LevelManager* level = Level();
  const Character* player = level ? level->Player() : nullptr;
  if (!c) return;
  if (c->isPlayer) {
    sprite = PLAYER_COLOR;
  } else if (player && level->IsAlly(*c, *player)) {
    sprite = ALLY_COLOR;
  } else {
    sprite = engine::ui::Color::Clear();
  }
}

void MinimapIconManager::ShowEnemy() {
  const Character* c = character.Get();
  const LevelManager* level = Level();
  const Character* player = level ? level->Player() : nullptr;
  // The dead are left out, so a reveal does not bring back an icon that death cleared.
  if (!c || !player || c->isPlayer || !c->IsAlive || level->IsAlly(*c, *player)) return;
  sprite = ENEMY_COLOR;
}

void MinimapIconManager::HideEnemy() {
  // Touches only the enemy colour, so the player's and allies' icons keep theirs.
  if (sprite == ENEMY_COLOR) sprite = engine::ui::Color::Clear();
}

void MinimapIconManager::OnRenew() {
  Subscribe();
  SetIconColor();
  if (DisplayLevel() <= REVEAL_UP_TO_LEVEL) ShowEnemy();
}

void MinimapItem::Awake() { all_.emplace_back(this); }

void MinimapItem::Start() {
  // Display level 5 shows the item from the start; 6 waits for either of the two signals below.
  // Neither signal turns it off again.
  m_renderer = DisplayLevel() < SHOWN_BELOW_LEVEL;
  EventBroker* broker = EventBroker::Instance();
  if (!broker) return;
  engine::Handle<MinimapItem> self(this);
  auto show = [self] {
    if (MinimapItem* item = self.Get()) item->m_renderer = true;
  };
  showEnemyToken_ = broker->OnShowEnemy.AddListener(show);
  questToken_ = broker->OnShowQuestTut.AddListener(show);
  subscribed_ = true;
}

void MinimapItem::OnDestroy() {
  if (EventBroker* broker = EventBroker::Instance(); broker && subscribed_) {
    broker->OnShowEnemy.RemoveListener(showEnemyToken_);
    broker->OnShowQuestTut.RemoveListener(questToken_);
  }
  Forget(all_, GetInstanceId());
}

}  // namespace hh
