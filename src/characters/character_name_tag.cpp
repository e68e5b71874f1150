/*
 * Start writes the name and derives IsShow from isPlayer; each renewal derives IsShow again,
 * because a reused character may have changed hands. Update polls the rest every frame, so a death
 * or a change of side shows without an event of its own.
 */
#include "characters/character_name_tag.h"

#include "characters/character.h"
#include "characters/content_refs.h"
#include "characters/match_context.h"
#include "core/name_util.h"
#include "engine/scene_view/billboard.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("CharacterNameTag", [](engine::GameObject& object, const engine::Json& fields,
                                                                  engine::LoadContext& context) {
  auto& tag = object.AddComponent<CharacterNameTag>();
  content::ComponentRef<engine::Billboard>(context, object, fields, "nameTag", tag, &CharacterNameTag::nameTag);
  content::ObjectRef(context, object, fields, "nameTagPivot", tag, &CharacterNameTag::nameTagPivot);
});
}  // namespace

void CharacterNameTag::Start() {
  if (!character) character = gameObject().GetComponentInParent<Character>();
  if (!nameTag) nameTag = gameObject().GetComponentInChildren<engine::Billboard>(true);
  Character* c = character.Get();
  if (!c) return;
  // The renew handler does not repeat this, so renewing a character leaves its name as it was.
  if (engine::Billboard* text = nameTag.Get()) text->text = NameUtil::GetName(c->gameObject().GetInstanceId(), c->isPlayer);
  // The player sees the world from inside its own head: its tag would only get in the way.
  IsShow = !c->isPlayer;
  subscribed_ = c;
  engine::Handle<CharacterNameTag> self(this);
  renewToken_ = c->OnRenew.Subscribe([self] {
    CharacterNameTag* tag = self.Get();
    Character* owner = tag ? tag->character.Get() : nullptr;
    if (owner) tag->IsShow = !owner->isPlayer;
  });
}

void CharacterNameTag::OnDestroy() {
  // The token is only good for the character it came from, which character may no longer point to.
  if (Character* c = subscribed_.Get()) c->OnRenew.Unsubscribe(renewToken_);
}

void CharacterNameTag::Update() {
  Character* c = character.Get();
  engine::Billboard* text = nameTag.Get();
  if (!c || !text) return;
  // Both must hold: an enemy with IsShow true is still hidden once IsAlive is false. The result is
  // applied before the early return, or a tag already showing would stay up.
  const bool show = c->IsAlive && IsShow;
  text->SetEnabled(show);
  if (!show) return;
  // Start and renewal turn IsShow off for the player, so this branch needs IsShow set from
  // elsewhere or isPlayer changed since.
  if (c->isPlayer) {
    text->color = PLAYER_COLOR;
  } else {
    text->color = MatchContext::IsAllyOfPlayer(*c) ? ALLY_COLOR : ENEMY_COLOR;
  }
}

}  // namespace hh
