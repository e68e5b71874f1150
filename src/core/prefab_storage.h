#pragma once
// The scene object that holds the templates shared across the game and parents every object
// the pools make or take back.
//
// Content fields (template names, resolved when the scene is read): Key, WeaponPicker,
// BloodController, StealthBox, navMeshBridge, and the lists Hats, Pets, fxObjectsBreak.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace hh {

class PrefabStorage : public engine::Component {
 public:
  // The last storage created.
  static PrefabStorage* Instance() { return instance_.Get(); }

  void Awake() override { instance_ = this; }

  std::vector<const engine::Template*> Hats;
  std::vector<const engine::Template*> Pets;
  const engine::Template* Key = nullptr;
  const engine::Template* WeaponPicker = nullptr;
  const engine::Template* BloodController = nullptr;
  std::vector<const engine::Template*> fxObjectsBreak;
  const engine::Template* StealthBox = nullptr;
  const engine::Template* navMeshBridge = nullptr;

  // One of the break effects, drawn anew on every call; null when there are none.
  const engine::Template* FXObjectBreak() const;

 private:
  static inline engine::Handle<PrefabStorage> instance_;
};

}  // namespace hh
