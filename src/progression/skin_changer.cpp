/*
 * Dresses a character at match start and again when the store reports a change of equipment. Init
 * picks a skin id, worn for the player and drawn from the store for a computer human, and hands it
 * to ChangeSkin, which colours the figure through DressSkin. DressPlayer adds the pet and the hat.
 * Awake must have found the owning Character first, since the dressing methods do nothing without
 * one.
 */
#include "progression/skin_changer.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "progression/mask_selector.h"
#include "progression/player_data_manager.h"
#include "progression/skin_character.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("SkinChanger", [](engine::GameObject& object, const engine::Json& fields,
                                                             engine::LoadContext& context) {
  auto& skin = object.AddComponent<SkinChanger>();
  skin.skin = context.Int(object, fields, "skin", 0);
});

// Human models wear a mask. A template that names no MaskSelector gets one on its figure, so
// that every human, the player first, can wear a hat.
MaskSelector* MaskOf(engine::GameObject& root) {
  // An existing mask is reused, so repeated dressing does not pile up components. The result is
  // null when there is neither a mask nor a figure to put one on.
  if (MaskSelector* mask = root.GetComponentInChildren<MaskSelector>(true)) return mask;
  engine::FigureModel* figure = root.GetComponentInChildren<engine::FigureModel>(true);
  return figure ? &figure->gameObject().AddComponent<MaskSelector>() : nullptr;
}
}  // namespace

void SkinChanger::Awake() { character_ = gameObject().GetComponentInParent<Character>(); }

void SkinChanger::Start() {
  PlayerDataManager* store = PlayerDataManager::Instance();
  if (!store) return;
  store_ = store;
  // The subscription holds a handle, not this, so an event that arrives after the component is
  // gone finds null and does nothing.
  engine::Handle<SkinChanger> self(this);
  equipToken_ = store->onEquipChanged.Subscribe([self](TypeEquipment type, int) {
    if (SkinChanger* skinChanger = self.Get()) skinChanger->OnEquipChanged(type);
  });
}

void SkinChanger::OnDestroy() {
  // The handle kept from Start leads back to the very store that issued the token, and yields null
  // if that store went first.
  if (PlayerDataManager* store = store_.Get()) store->onEquipChanged.Unsubscribe(equipToken_);
}

Character* SkinChanger::OwnCharacter() const { return character_.Get(); }

void SkinChanger::Init(bool isMine) {
  Character* character = OwnCharacter();
  if (!character) return;
  // This comes before the role check because a player who is not human still gets a pet.
  if (isMine) DressPlayer();
  if (character->role != Role::Human) return;
  // Called for its side effect: a computer human gets its mask here, as DressPlayer runs for the
  // player alone.
  MaskOf(character->gameObject());
  PlayerDataManager* store = PlayerDataManager::Instance();
  if (!store) return;
  const DataTextureSkin& skins = EconomyTables::Shared().skins;
  int id = 0;
  if (isMine) {
    id = store->GetWornItem(TypeEquipment::SKIN);
  } else if (character->templateIndex > 0) {
    id = store->GetIdSkinOtherPlayerKiller(skins);
  } else {
    id = store->GetIdSkinOtherPlayer(skins);
  }
  ChangeSkin(TypeEquipment::SKIN, id);
}

void SkinChanger::ChangeSkin(TypeEquipment typeEquipment, int id) {
  if (typeEquipment != TypeEquipment::SKIN) return;
  const Character* character = OwnCharacter();
  if (character && character->templateIndex > 0) return;
  // The field changes only when the table has the id, so it keeps naming the skin last applied.
  if (DressSkin(gameObject(), id)) skin = id;
}

// The pet follows the player whatever its role; the hat shows on a human's mask.
void SkinChanger::DressPlayer() {
  Character* character = OwnCharacter();
  PlayerDataManager* store = PlayerDataManager::Instance();
  if (!character || !store) return;
  character->InitPet(store->GetWornItem(TypeEquipment::PET));
  if (character->role != Role::Human) return;
  if (MaskSelector* mask = MaskOf(character->gameObject())) mask->ShowMask(store->GetWornItem(TypeEquipment::HAT));
}

// The store re-dresses only the player: hats and skins through Init, pets at once.
void SkinChanger::OnEquipChanged(TypeEquipment type) {
  Character* character = OwnCharacter();
  if (!character || !character->isPlayer) return;
  if (type == TypeEquipment::HAT || type == TypeEquipment::SKIN) {
    Init(true);
  } else if (type == TypeEquipment::PET) {
    DressPlayer();
  }
}

}  // namespace hh
