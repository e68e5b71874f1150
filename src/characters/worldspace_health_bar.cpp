/*
 * Reads the character's health ratio on each update, decides from it whether the bar is shown, and
 * hands the ratio to a CooldownSprite that draws it. Start finds the character first, because the
 * health is taken from it, and makes sure a sprite exists. Update does nothing until character,
 * health and image are all there.
 */
#include "characters/worldspace_health_bar.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "characters/health.h"
#include "collectibles/cooldown_sprite.h"
#include "engine/scene_view/billboard.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("WorldspaceHealthBar", [](engine::GameObject& object,
                                                                     const engine::Json& fields,
                                                                     engine::LoadContext& context) {
  auto& bar = object.AddComponent<WorldspaceHealthBar>();
  content::ComponentRef<engine::Billboard>(context, object, fields, "HealthBarImage", bar,
                                           &WorldspaceHealthBar::HealthBarImage);
  content::ObjectRef(context, object, fields, "HealthBarPivot", bar, &WorldspaceHealthBar::HealthBarPivot);
  bar.HideFullHealthBar = context.Bool(object, fields, "HideFullHealthBar", true);
});
}  // namespace

void WorldspaceHealthBar::Start() {
  if (!character) character = gameObject().GetComponentInParent<Character>();
  if (!HealthBarImage) HealthBarImage = gameObject().GetComponentInChildren<engine::Billboard>(true);
  if (Character* c = character.Get(); c && !health) health = &c->GetHealth();
  CooldownSprite* sprite = gameObject().GetComponent<CooldownSprite>();
  if (!sprite) sprite = &gameObject().AddComponent<CooldownSprite>();
  // A sprite that already names its bar keeps it.
  if (!sprite->cooldownBar) sprite->cooldownBar = HealthBarImage;
  bar_ = sprite;
}

void WorldspaceHealthBar::Update() {
  Character* c = character.Get();
  Health* h = health.Get();
  engine::Billboard* image = HealthBarImage.Get();
  if (!c || !h || !image) return;
  fillAmount_ = h->GetRatio();
  // The player's own bar stays hidden, whatever the option says.
  bool show = !c->isPlayer && c->IsAlive;
  // With the option on, a ratio of 0.4 shows the bar, while exactly 1 or 0 hides it.
  if (HideFullHealthBar) show = show && fillAmount_ > 0 && fillAmount_ < 1;
  image->SetEnabled(show);
  if (CooldownSprite* sprite = bar_.Get()) sprite->SetValue(fillAmount_);
}

}  // namespace hh
