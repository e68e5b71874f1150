/*
 * Applies what a pickup gives its collector and takes it back when its time is up. GetProcessor
 * picks the processor by type, its constructor starts the effect, and a timed effect ends by its
 * timer, by Clear when it is taken away early, or in the destructor. All kinds share one clock,
 * timeCollected_ against effectiveTime, where a negative time means no end. Timers and listeners
 * capture the processor itself, so they have to be stopped before it goes. Invisibility, shield
 * and stealth all switch the character's CanDie.
 */
#include "collectibles/resource_processors.h"

#include <cmath>
#include <limits>

#include "characters/character.h"
#include "collectibles/collector.h"
#include "collectibles/stealth_box.h"
#include "core/event_broker.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/mesh_renderer.h"
#include "game/game_manager.h"
#include "progression/profile.h"
#include "services/analytics.h"
#include "ui/ui_controller.h"
#include "weapons/weapon_user.h"

namespace hh {

namespace {

// Timed work runs on the game manager (it outlives a character put back in the pool); a test
// world without one runs it on the character.
engine::Component* RoutineHost(Character& character) {
  if (GameManager* game = GameManager::Instance()) return game;
  return &character;
}

// Stops a routine started on RoutineHost. The character may be gone by now (a processor dies
// with its collector), but a routine on the game manager lives on and must still be stopped.
void StopHostedRoutine(Character* character, engine::RoutineId& id) {
  if (id.IsNull()) return;
  engine::Component* host = character ? RoutineHost(*character) : GameManager::Instance();
  if (host) host->StopCoroutine(id);
  id = {};
}

engine::TweenManager& Tweens() { return engine::Engine::Current().tweens(); }

engine::Vector4 Ghost(engine::Vector4 color) {
  return {color.x, color.y, color.z, InvisibleResourceProcessor::GHOST_ALPHA};
}

}  // namespace

// --- Base -------------------------------------------------------------------------------------

CollectibleResourceProcessor::CollectibleResourceProcessor(Collector& collector, const CollectibleResource& resource)
    : collector_(collector), resource_(resource), timeCollected_(engine::Time::time()) {}

const CollectibleResource* CollectibleResourceProcessor::GetResource() const {
  return IsAvailable() ? &resource_ : nullptr;
}

bool CollectibleResourceProcessor::IsAvailable() const {
  // The end itself still counts: collected at 10 with 5 seconds, it is available at 15 and no
  // longer just after.
  return resource_.effectiveTime < 0 || engine::Time::time() - timeCollected_ <= resource_.effectiveTime;
}

float CollectibleResourceProcessor::EndTime() const {
  // Infinity lets an endless resource be compared with timed ones and outlast them.
  return resource_.effectiveTime < 0 ? std::numeric_limits<float>::infinity() : timeCollected_ + resource_.effectiveTime;
}

// The derived versions of Clear call this first, so clearing a shield or a stealth box hides the
// speed screen as well.
void CollectibleResourceProcessor::Clear() {
  if (UiController* ui = UiController::Instance()) ui->Show(Screen::SpeedBoosterFX, false);
}

// --- Gold, keys, letters ----------------------------------------------------------------------

PlayerResourceProcessor::PlayerResourceProcessor(Collector& collector, const CollectibleResource& resource)
    : CollectibleResourceProcessor(collector, resource) {
  const Character* c = collector.character();
  GameManager* game = GameManager::Instance();
  // Gold and keys go into the player's profile, so another character's pickup changes nothing
  // here; a letter passes through with no effect of its own.
  if (!c || !c->isPlayer || !game || !game->profile) return;
  // Rounds to the nearest whole: 2.6 gives 3 where a plain cast would give 2.
  const int whole = static_cast<int>(std::lround(resource.amount));
  if (resource.collectibleType == CollectibleType::Gold) game->GetProfile().AddGold(whole, "Collectible");
  if (resource.collectibleType != CollectibleType::Key) return;
  game->GetProfile().AddKey(whole, "Collectible");
  // Both calls on every key: each sends its event once in an install, the second after the first.
  Analytics::LogLevelCollectKeyTheFirst(game->dataLevel.displayLevel);
  Analytics::LogLevelCollectKeyTheSecond(game->dataLevel.displayLevel);
}

// --- Invisibility -----------------------------------------------------------------------------

InvisibleResourceProcessor::InvisibleResourceProcessor(Collector& collector, const CollectibleResource& resource,
                                                       std::vector<InvisibleResourceProcessor*> stack)
    : CollectibleResourceProcessor(collector, resource) {
  Character* c = collector.character();
  // A pickup while already invisible takes over the list of looks, as recording now would save the
  // ghost colours as the originals. The older processors lose the right to restore, so only the
  // newest ends the invisibility: with 10 seconds taken at 0 and again at 5, the first runs out at
  // 10 and only marks itself visible, and the second restores the looks at 15.
  if (!stack.empty()) {
    OriginalMaterials = stack.back()->OriginalMaterials;
    for (InvisibleResourceProcessor* older : stack) older->CanTurnVisible = false;
  } else {
    OriginalMaterials = std::make_shared<std::vector<OriginalLook>>();
    if (c) Record(c->gameObject());
  }
  TurnInvisible();
  // An endless one gets no routine and lasts until Clear.
  if (c && resource.effectiveTime >= 0) restore_ = RoutineHost(*c)->StartCoroutine(RestoreRoutine(resource.effectiveTime));
}

// Dropped because it ran out, before its routine came round: it still ends the invisibility.
InvisibleResourceProcessor::~InvisibleResourceProcessor() {
  if (!IsAvailable()) TurnVisible();
  StopListening();
  StopHostedRoutine(collector_.character(), restore_);
}

// Everything that draws the character's body or its weapons; name tags and bars are sprites
// and stay.
void InvisibleResourceProcessor::Record(engine::GameObject& root) {
  std::vector<engine::MeshRenderer*> meshes;
  root.GetComponentsInChildren(meshes, true);
  for (engine::MeshRenderer* mesh : meshes) OriginalMaterials->push_back({mesh, mesh->look, {}});
  std::vector<engine::FigureModel*> figures;
  root.GetComponentsInChildren(figures, true);
  for (engine::FigureModel* figure : figures) OriginalMaterials->push_back({figure, {}, figure->colors});
}

// The player keeps a faint ghost of itself (it must see its own hands); others vanish.
void InvisibleResourceProcessor::Hide(const OriginalLook& look) const {
  engine::Component* renderer = look.renderer.Get();
  const Character* c = collector_.character();
  if (!renderer || !c) return;
  if (!c->isPlayer) {
    renderer->SetEnabled(false);
    return;
  }
  // The ghost is made from the saved colour, not the current one, so hiding twice gives the same
  // result.
  if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) mesh->look.color = Ghost(look.mesh.color);
  if (auto* figure = dynamic_cast<engine::FigureModel*>(renderer)) {
    figure->colors = {Ghost(look.figure.primary), Ghost(look.figure.secondary), Ghost(look.figure.accent)};
    figure->Rebuild();
  }
}

void InvisibleResourceProcessor::TurnInvisible() {
  Character* c = collector_.character();
  if (!isVisible_ || !c) return;
  if (EventBroker* broker = EventBroker::Instance(); broker && !listening_) {
    weaponToken_ = broker->OnChangeWeapon.AddListener([this](WeaponUser& user, Character& who) { OnChangeWeapon(user, who); });
    listening_ = true;
  }
  isVisible_ = false;
  engine::Log::Info("Is visible false");
  for (const OriginalLook& look : *OriginalMaterials) Hide(look);
  CanTurnVisible = true;
  c->CanDie = false;
}

void InvisibleResourceProcessor::OnChangeWeapon(WeaponUser& user, Character& who) {
  // The event names the character, and other characters' changes are passed over. Superseded
  // processors stay out too: they share the list and would append the same renderers again.
  if (&who != collector_.character() || !CanTurnVisible) return;
  const size_t from = OriginalMaterials->size();
  Record(user.gameObject());
  for (size_t i = from; i < OriginalMaterials->size(); ++i) Hide((*OriginalMaterials)[i]);
}

void InvisibleResourceProcessor::TurnVisible() {
  if (isVisible_) return;
  isVisible_ = true;
  engine::Log::Info("Is visible true");
  // A processor superseded by a newer one only flips its own flag; the looks and CanDie are the
  // newer one's to restore.
  if (!CanTurnVisible) return;
  StopListening();
  Character* c = collector_.character();
  for (const OriginalLook& look : *OriginalMaterials) {
    engine::Component* renderer = look.renderer.Get();
    if (!renderer) continue;  // destroyed while hidden
    if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(renderer)) mesh->look = look.mesh;
    if (auto* figure = dynamic_cast<engine::FigureModel*>(renderer)) {
      figure->colors = look.figure;
      figure->Rebuild();
    }
    // Hide disabled the renderer only for characters other than the player, so only those are
    // enabled again.
    if (c && !c->isPlayer) renderer->SetEnabled(true);
  }
  CanTurnVisible = false;
  if (c) c->CanDie = true;
}

engine::Routine InvisibleResourceProcessor::RestoreRoutine(float seconds) {
  co_await engine::Wait{seconds};
  // Cleared first: the routine is at its end, and a later Clear or destructor must find nothing to
  // stop.
  restore_ = {};
  TurnVisible();
}

void InvisibleResourceProcessor::Clear() {
  CollectibleResourceProcessor::Clear();
  TurnVisible();
  StopHostedRoutine(collector_.character(), restore_);
}

void InvisibleResourceProcessor::StopListening() {
  if (!listening_) return;
  listening_ = false;
  if (EventBroker* broker = EventBroker::Instance()) broker->OnChangeWeapon.RemoveListener(weaponToken_);
}

// --- Shield -----------------------------------------------------------------------------------

ShieldProcessor::ShieldProcessor(Collector& collector, const CollectibleResource& resource)
    : CollectibleResourceProcessor(collector, resource) {
  Character* c = collector.character();
  if (!c) return;
  if (engine::GameObject* barrier = c->protectionBarrier.Get()) barrier->SetActive(true);
  c->CanDie = false;
  if (resource.effectiveTime < 0) return;
  // The call captures this processor, so the destructor and Clear kill it if it is still pending.
  // end_ doubles as the mark of that: null means endless, ended or cleared.
  end_ = Tweens().DelayedCall(RoutineHost(*c)->GetInstanceId(), resource.effectiveTime, [this] { End(); }).id();
}

void ShieldProcessor::End() {
  end_ = {};
  Character* c = collector_.character();
  if (!c) return;
  if (engine::GameObject* barrier = c->protectionBarrier.Get()) barrier->SetActive(false);
  c->CanDie = true;
}

// Dropped because it ran out, before its call came round: the shield still ends.
ShieldProcessor::~ShieldProcessor() {
  if (end_.IsNull()) return;
  Tweens().Kill(end_);
  if (!IsAvailable()) End();
}

// Taken away early (replaced, reset): the barrier and CanDie stay as they are; the match's start
// and a renewal put them right. Read after it ran out: it ends as it would have.
void ShieldProcessor::Clear() {
  CollectibleResourceProcessor::Clear();
  if (end_.IsNull()) return;
  Tweens().Kill(end_);
  if (IsAvailable()) {
    // Forgetting the call also keeps the destructor from ending the shield later: cleared at 4 of
    // 10 seconds and dropped at 12, it must not switch off a barrier that a newer shield has put
    // up.
    end_ = {};
  } else {
    End();
  }
}

// --- Stealth ----------------------------------------------------------------------------------

StealthResourseProcessor::StealthResourseProcessor(Collector& collector, const CollectibleResource& resource,
                                                   bool alreadyStealthy)
    : CollectibleResourceProcessor(collector, resource),
      invisibleResource_(CollectibleType::ReduceDetectRange, HEARING_SHIELD, resource.amount, 1) {
  Character* c = collector.character();
  // Such a processor has no box, listeners or routine, so Unequip returns at once for it.
  if (alreadyStealthy || !c) return;  // a second box while one is held only fills a slot
  Equip();
  Listen();
  expiry_ = RoutineHost(*c)->StartCoroutine(ExpiryRoutine());
}

// The box cannot outlive the pickup that gave it.
// The box may have gone before its processor (a level torn down): its routine goes regardless.
StealthResourseProcessor::~StealthResourseProcessor() {
  // Unequip returns early when the box is gone, so the two calls after it repeat its last steps;
  // after a full Unequip they find nothing left to do.
  Unequip();
  StopHostedRoutine(collector_.character(), expiry_);
  StopListening();
}

StealthBox* StealthResourseProcessor::stealthBox() const { return stealthBox_.Get(); }

void StealthResourseProcessor::Equip() {
  if (Character* c = collector_.character()) stealthBox_ = StealthBox::Equip(*c);
}

void StealthResourseProcessor::Listen() {
  Character* c = collector_.character();
  if (!c || listening_) return;
  listening_ = true;
  standToken_ = c->OnStandingStill.Subscribe([this](Character&) { EnterStealth(); });
  moveToken_ = c->OnMoving.Subscribe([this](Character&) { LeaveStealth(); });
  dieToken_ = Character::OnDie.Subscribe([this](Character& victim, Character*) {
    if (&victim == collector_.character()) Unequip();
  });
  // A renewed character starts without its stealth; removing the resource unequips through Clear.
  renewToken_ = c->OnRenew.Subscribe([this] { collector_.RemoveResource(CollectibleType::Stealth); });
  if (GameManager* game = GameManager::Instance()) {
    levelEndToken_ = game->OnLevelEnd.Subscribe([this](LevelResult) { Unequip(); });
  }
}

void StealthResourseProcessor::StopListening() {
  if (!listening_) return;
  listening_ = false;
  if (Character* c = collector_.character()) {
    c->OnStandingStill.Unsubscribe(standToken_);
    c->OnMoving.Unsubscribe(moveToken_);
    c->OnRenew.Unsubscribe(renewToken_);
  }
  // OnDie is static and outlives the character, so this one has to be dropped even when the
  // character is gone.
  Character::OnDie.Unsubscribe(dieToken_);
  if (GameManager* game = GameManager::Instance()) game->OnLevelEnd.Unsubscribe(levelEndToken_);
}

void StealthResourseProcessor::EnterStealth() {
  Character* c = collector_.character();
  // Time may have run out before the expiry routine came round, hence IsAvailable. The
  // isInStealthMode_ check keeps the reduction from being added twice, as LeaveStealth removes it
  // once.
  if (!c || !IsAvailable() || isInStealthMode_) return;
  c->CanDie = false;
  isInStealthMode_ = true;
  StealthBox* box = stealthBox_.Get();
  // The box may have gone or been switched off since it was put on; a fresh one is equipped then.
  if (!box || !box->gameObject().activeInHierarchy()) {
    Equip();
    box = stealthBox_.Get();
  }
  if (box) box->EnterStealthMode();
  // The detect-range reduction is held only while the character stands still: LeaveStealth hands
  // the same resource to RemoveResource.
  collector_.AddResource(invisibleResource_);
}

void StealthResourseProcessor::LeaveStealth() {
  Character* c = collector_.character();
  if (!c || !isInStealthMode_) return;
  c->CanDie = true;
  isInStealthMode_ = false;
  if (StealthBox* box = stealthBox_.Get()) box->DisableStealthMode();
  collector_.RemoveResource(invisibleResource_);
}

void StealthResourseProcessor::Unequip() {
  // The handle is the mark of being equipped, so death, level end, expiry and Clear can all call
  // this and only the first does the work.
  if (!stealthBox_) return;
  // Goes before the box does: LeaveStealth still needs it to switch its stealth mode off, and
  // gives back CanDie and the reduction.
  LeaveStealth();
  if (StealthBox* box = stealthBox_.Get()) box->Despawn();
  stealthBox_.Reset();
  StopHostedRoutine(collector_.character(), expiry_);
  StopListening();
}

engine::Routine StealthResourseProcessor::ExpiryRoutine() {
  co_await engine::WaitUntil{[this] { return !IsAvailable(); }};
  // Cleared before Unequip, which would otherwise stop the very routine that is running it.
  expiry_ = {};
  Unequip();
}

void StealthResourseProcessor::Clear() {
  CollectibleResourceProcessor::Clear();
  Unequip();
}

// --- Factory ----------------------------------------------------------------------------------

std::unique_ptr<CollectibleResourceProcessor> GetProcessor(const CollectibleResource& resource, Collector& collector) {
  switch (resource.collectibleType) {
    case CollectibleType::Gold:
    case CollectibleType::Key:
    case CollectibleType::Letter: return std::make_unique<PlayerResourceProcessor>(collector, resource);
    case CollectibleType::Invisible: {
      std::vector<InvisibleResourceProcessor*> stack;
      // Gathered before the new processor is made, as its constructor needs the ones already held.
      for (const auto& p : collector.GetProcessors(resource)) {
        if (auto* invisible = dynamic_cast<InvisibleResourceProcessor*>(p.get())) stack.push_back(invisible);
      }
      return std::make_unique<InvisibleResourceProcessor>(collector, resource, std::move(stack));
    }
    case CollectibleType::Stealth: {
      // Asked before the new processor exists, so the answer covers only what is held already.
      const bool alreadyStealthy = collector.GetResource(CollectibleType::Stealth) > 0;
      return std::make_unique<StealthResourseProcessor>(collector, resource, alreadyStealthy);
    }
    case CollectibleType::Shield: return std::make_unique<ShieldProcessor>(collector, resource);
    // These two have no effect of their own: the base class just keeps the resource and its time.
    case CollectibleType::Speed:
    case CollectibleType::ReduceDetectRange: break;
  }
  return std::make_unique<CollectibleResourceProcessor>(collector, resource);
}

}  // namespace hh
