#pragma once
// The event hub of a level: one object in the main scene through which components meet
// (combat, weapon changes, level start, quest and radar signals, magazine updates). Raisers go
// through the Emit operations where one exists and invoke the channel directly otherwise.
//
// Payload references are valid for the duration of the call only.

#include "core/event_channel.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hh {

class Character;
class WeaponUser;
class WeaponPicker;
class Collectible;

class EventBroker : public engine::Component {
 public:
  // The live hub, or null when none exists.
  static EventBroker* Instance() { return instance_.Get(); }

  void Awake() override;

  EventChannel<Character& /*attacker*/, Character& /*victim*/> OnCombat;
  EventChannel<> OnOpenBigRadar;
  EventChannel<> OnCloseBigRadar;
  EventChannel<> OnLevelStart;
  EventChannel<> OnUpgradeMagazine;
  EventChannel<WeaponUser&, Character&> OnChangeWeapon;
  EventChannel<Collectible& /*collected*/> OnLetterCollected;
  EventChannel<> OnSideQuestCompleted;
  EventChannel<> OnShowQuestTut;
  EventChannel<> OnShowEnemy;
  EventChannel<> OnHideEnemy;
  EventChannel<> OnExitIngameState;
  EventChannel<> OnReviveLevel;
  EventChannel<int /*currentBulletCount*/, int /*maxBulletCount*/> OnUpdateGunMagazineData;
  EventChannel<> OnDestroyBreakable;
  EventChannel<> OnPlayerBeingTargeted;
  EventChannel<> OnExtendQuestTime;
  EventChannel<Collectible& /*collected*/> OnKeyCollected;
  EventChannel<WeaponPicker&> OnPickupWeapon;
  EventChannel<int /*roomNumber*/> OnOpenRoom;

  void EmitCombatEvent(Character& attacker, Character& victim) { OnCombat.Invoke(attacker, victim); }
  void EmitOpenBigRadar() { OnOpenBigRadar.Invoke(); }
  void EmitCloseBigRadar() { OnCloseBigRadar.Invoke(); }
  void EmitOnlevelStart() { OnLevelStart.Invoke(); }
  void EmitUpgradeMagazineEvent() { OnUpgradeMagazine.Invoke(); }
  void EmitPlayerChangeWeaponEvent(WeaponUser& weapon, Character& character) { OnChangeWeapon.Invoke(weapon, character); }
  void EmitLetterCollectedEvent(Collectible& collected) { OnLetterCollected.Invoke(collected); }
  void EmitSideQuestCompleteEvent() { OnSideQuestCompleted.Invoke(); }
  void EmitShowQuestTut() { OnShowQuestTut.Invoke(); }
  void EmitShowEnemy() { OnShowEnemy.Invoke(); }
  void EmitHideEnemy() { OnHideEnemy.Invoke(); }
  void EmitExitIngameState() { OnExitIngameState.Invoke(); }
  void EmitUpdateGunWeapon(int currentBulletCount, int maxBulletCount) {
    OnUpdateGunMagazineData.Invoke(currentBulletCount, maxBulletCount);
  }
  void EmitPlayerBeingTargetEvent() { OnPlayerBeingTargeted.Invoke(); }
  void EmitPickupWeapon(WeaponPicker& picker) { OnPickupWeapon.Invoke(picker); }
  void EmitOpenRoomEvent(int roomNumber) { OnOpenRoom.Invoke(roomNumber); }

  // Called whenever a level starts loading. Only these five channels are cleared: their
  // listeners belong to the level being left. Subscribers of the other channels remove
  // themselves when they are destroyed.
  void RemoveAllListeners();

 private:
  static inline engine::Handle<EventBroker> instance_;
};

}  // namespace hh
