#pragma once
// The look of a character: its skin (the colours of its figure), the hat its mask shows, and,
// for the player, the pet that follows it. Computer humans draw their skins from the store's
// skin cycle; the player wears what the player owns and has equipped, and is re-dressed when an
// equip changes in the store. A role change keeps all of it: the look belongs to the character.
//
// The side layers and the freeze look are recorded here for the character's callers.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/equipment_types.h"

namespace hh {

class Character;
class PlayerDataManager;

class SkinChanger : public engine::Component {
 public:
  static constexpr int allyLayer = 13;
  static constexpr int enemyLayer = 21;
  static constexpr int dieLayer = 9;

  int skin = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Dresses the character: a human's skin (the player's own, a computer's from the cycle), the
  // player's hat and pet. `isMine` is the character's player flag.
  void Init(bool isMine);
  // Only SKIN changes anything, and only on characters of the first template (humans): the
  // figure takes the colours of skin `id` (an id the skin table lacks keeps the current look).
  void ChangeSkin(TypeEquipment typeEquipment, int id);

  void SetRendererLayer() { ++rendererLayerCount; }
  void GetFreezeFX() { showsFreezeLook = true; }
  void GetUnfreezeFX() { showsFreezeLook = false; }

  int rendererLayerCount = 0;
  bool showsFreezeLook = false;

 private:
  Character* OwnCharacter() const;
  void OnEquipChanged(TypeEquipment type);
  void DressPlayer();

  engine::Handle<Character> character_;
  engine::Handle<PlayerDataManager> store_;
  engine::EventToken equipToken_;
};

}  // namespace hh
