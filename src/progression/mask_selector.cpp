/*
 * Puts a hat template on a figure and keeps it at the top of the head. Start picks an index unless
 * ShowMask has already been called, ShowMask swaps the hat object, and LateUpdate moves it through
 * FollowHead. The hat is a child of this object, yet its world position and rotation are
 * overwritten from the head joint on each pass. The figure and the hat are held through handles
 * and checked before use, so either may be missing.
 */
#include "progression/mask_selector.h"

#include <algorithm>

#include "characters/character.h"
#include "core/prefab_storage.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/mesh_renderer.h"
#include "progression/player_data_manager.h"

namespace hh {

namespace {
// Constructing this namespace-scope object registers the reader under the component's name. The
// JSON is ignored, as the component has no settings to load.
engine::ComponentReaderRegistration reader("MaskSelector", [](engine::GameObject& object, const engine::Json&,
                                                              engine::LoadContext&) {
  object.AddComponent<MaskSelector>();
});

size_t HatCount() {
  const PrefabStorage* storage = PrefabStorage::Instance();
  return storage ? storage->Hats.size() : 0;
}

// Where a hat sits in the head joint's frame: on the top of the head's parts.
float HeadTop(const engine::FigureBodyPlan& plan) {
  // The offset is taken as a part's middle: an offset of 0.1 and a height of 0.2 put its top at
  // 0.2. Starting from 0 means the result never falls below the joint, even for a plan without
  // head parts.
  float top = 0;
  for (const engine::FigurePart& part : plan.parts) {
    if (part.joint == engine::FigureJoint::Head) top = std::max(top, part.offset.y + part.size.y * 0.5f);
  }
  return top;
}
}  // namespace

engine::Matrix4 HatPlacement(const engine::FigureBodyPlan& plan, const engine::FigureJointPoses& joints) {
  const engine::Matrix4& head = joints[static_cast<size_t>(engine::FigureJoint::Head)];
  const engine::Vector3 top(head * engine::Vector4(0, HeadTop(plan), 0, 1));
  // Each axis is brought to unit length to remove the joint's scale, because FollowHead turns this
  // matrix into a quaternion and that needs a pure rotation.
  engine::Matrix4 placement(glm::mat3(glm::normalize(engine::Vector3(head[0])), glm::normalize(engine::Vector3(head[1])),
                                      glm::normalize(engine::Vector3(head[2]))));
  placement[3] = engine::Vector4(top, 1);
  return placement;
}

void MaskSelector::Awake() { figure_ = gameObject().GetComponentInParent<engine::FigureModel>(); }

void MaskSelector::Start() {
  // A hat chosen before Start ran must not be replaced by the stored or random one.
  if (chosen_) return;
  const Character* character = gameObject().GetComponentInParent<Character>();
  const PlayerDataManager* store = PlayerDataManager::Instance();
  if (character && character->isPlayer) {
    ShowMask(store ? store->GetWornItem(TypeEquipment::HAT) : -1);
  } else {
    ShowMask(engine::Random::Range(0, static_cast<int>(HatCount())));
  }
}

void MaskSelector::ShowMask(int index) {
  chosen_ = true;
  // Asking for the current hat again does nothing while it exists. If the hat object has been
  // destroyed, the handle is empty and the hat is built anew.
  if (index == index_ && (index < 0 || mask_)) return;
  if (engine::GameObject* old = mask_.Get()) gameObject().engine().Destroy(*old);
  mask_.Reset();
  maskParts_.clear();
  // Reset before the index is checked, so a rejected index leaves no hat and shownIndex() at -1.
  index_ = -1;
  const PrefabStorage* storage = PrefabStorage::Instance();
  if (!storage || index < 0 || index >= static_cast<int>(storage->Hats.size()) || !storage->Hats[static_cast<size_t>(index)]) {
    return;
  }
  engine::GameObject& hat = gameObject().engine().Instantiate(*storage->Hats[static_cast<size_t>(index)]);
  hat.transform().SetParent(&transform(), false);
  mask_ = &hat;
  index_ = index;
  std::vector<engine::MeshRenderer*> parts;
  hat.GetComponentsInChildren(parts, true);
  maskParts_.assign(parts.begin(), parts.end());
  // Places the hat now instead of leaving it at the template's position until the next LateUpdate.
  // If Awake has not found the figure yet, this does nothing and a later pass places it.
  FollowHead();
}

void MaskSelector::LateUpdate() { FollowHead(); }

void MaskSelector::FollowHead() {
  engine::GameObject* hat = mask_.Get();
  const engine::FigureModel* figure = figure_.Get();
  if (!hat || !figure) return;
  engine::FigureJointPoses joints;
  figure->WorldJoints(joints);
  const engine::Matrix4 placement = HatPlacement(figure->plan(), joints);
  hat->transform().SetPositionAndRotation(engine::Vector3(placement[3]), glm::quat_cast(glm::mat3(placement)));
  for (const engine::Handle<engine::MeshRenderer>& handle : maskParts_) {
    // Copied on each pass, so the hat follows the body when its visibility changes.
    if (engine::MeshRenderer* part = handle.Get()) part->shadowsOnly = figure->shadowsOnly;
  }
}

}  // namespace hh
