#include "controls/perspective_camera.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/layers.h"
#include "engine/scene_view/figure_model.h"
#include "engine/scene_view/mesh_renderer.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("PerspectiveCamera",
                                           [](engine::GameObject& object, const engine::Json&, engine::LoadContext&) {
                                             object.AddComponent<PerspectiveCamera>();
                                           });

// Shown: in the pictures. Hidden renderers still cast their shadow.
void Show(engine::Component& renderer, bool shown) {
  if (auto* figure = dynamic_cast<engine::FigureModel*>(&renderer)) figure->shadowsOnly = !shown;
  if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(&renderer)) mesh->shadowsOnly = !shown;
}

void SetLayerOfTree(engine::GameObject& root, int layer) {
  std::vector<engine::GameObject*> pending{&root};
  while (!pending.empty()) {  // a list, not a recursion: the tree's depth is the content's
    engine::GameObject* object = pending.back();
    pending.pop_back();
    object->SetLayer(layer);
    for (engine::Transform* child : object->transform().children()) pending.push_back(&child->gameObject());
  }
}
}  // namespace

void PerspectiveCamera::SetRenderer(std::vector<engine::Handle<engine::Component>> firstPerson,
                                    std::vector<engine::Handle<engine::Component>> thirdPerson) {
  firstPersonRenderers = std::move(firstPerson);
  thirdPersonRenderers = std::move(thirdPerson);
  bodyFound_ = true;
  rendererLayers_ = true;
}

void PerspectiveCamera::FindBody() {
  bodyFound_ = true;
  if (!thirdPersonRenderers.empty() || !firstPersonRenderers.empty()) return;
  Character* character = gameObject().GetComponentInParent<Character>();
  if (!character) return;
  std::vector<engine::FigureModel*> figures;
  character->gameObject().GetComponentsInChildren(figures, true);
  thirdPersonRenderers.assign(figures.begin(), figures.end());
}

// The layers move only for a skin's renderers of the player: a computer character's renderers sit
// on the layers its skin gives them (the see-through display tells sides apart by them), only the
// player changes view during a match, and a body found by default carries the ragdoll's colliders,
// whose layers the hits are told by.
void PerspectiveCamera::SetPerspective(Perspective perspective) {
  perspective_ = perspective;
  ++perspectiveChanges;
  if (!bodyFound_) FindBody();
  const Character* character = gameObject().GetComponentInParent<Character>();
  const bool moveLayers = rendererLayers_ && character && character->isPlayer;
  const int layer = perspective == Perspective::ThirdPerson ? engine::Layers::Player : engine::Layers::FPS;
  for (const auto& handle : thirdPersonRenderers) {
    engine::Component* renderer = handle.Get();
    if (!renderer) continue;
    Show(*renderer, perspective == Perspective::ThirdPerson);
    if (moveLayers) SetLayerOfTree(renderer->gameObject(), layer);
  }
  for (const auto& handle : firstPersonRenderers) {
    engine::Component* renderer = handle.Get();
    if (!renderer) continue;
    Show(*renderer, perspective != Perspective::Obstruct);
    if (moveLayers) SetLayerOfTree(renderer->gameObject(), layer);
  }
  if (perspective == Perspective::ThirdPerson) ResetView();
}

}  // namespace hh
