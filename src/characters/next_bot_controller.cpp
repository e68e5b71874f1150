/*
 * Builds a flat picture out of billboard strokes under this component's object and moves it
 * between two states on the character's death and renewal. Start makes the picture before it
 * subscribes, so the handlers find a body to work on. Death frees the body, turns its collider on
 * and tweens the strength from 0 to 1; renewal kills that tween and undoes these steps. The event
 * and tween callbacks hold handles instead of raw pointers, so a call that comes after the
 * component is gone does nothing.
 */
#include "characters/next_bot_controller.h"

#include "characters/character.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_view/billboard.h"
#include "engine/scene_view/figure_model.h"
#include "engine/tween/tween.h"
#include "progression/economy_tables.h"

namespace hh {

namespace {
engine::ComponentReaderRegistration reader("NextBotController", [](engine::GameObject& object, const engine::Json& fields,
                                                                   engine::LoadContext& context) {
  NextBotController& bot = object.AddComponent<NextBotController>();
  bot.imageId = context.Int(object, fields, "imageId", bot.imageId);
  bot.pictureHeight = context.Float(object, fields, "pictureHeight", bot.pictureHeight);
});

constexpr float PICTURE_UNITS = 2;         // a picture's strokes span about 2 x 2
constexpr float PICTURE_THICKNESS = 0.08f;  // of its body, when it flies
constexpr float PICTURE_MASS = 2;
}  // namespace

engine::GameObject* NextBotController::image() const { return image_.Get(); }
engine::Rigidbody* NextBotController::imageRb() const { return imageRb_.Get(); }

// The character may be missing. Start then skips the renewal subscription, and no death matches in
// OnCharacterDie, since a victim's address is never null.
void NextBotController::Awake() { character_ = gameObject().GetComponentInParent<Character>(); }

// The picture replaces the body: a modelled body the template carries only casts its shadow.
void NextBotController::BuildPicture(const NextBotData& pictures) {
  // The drawn id is stored in imageId, so it tells afterwards which picture was made. With an
  // empty list the id stays negative, Image returns null and the problem is logged below. An id
  // past the end of the list is not redrawn but ends there too.
  if (imageId < 0 && !pictures.images.empty()) imageId = engine::Random::Range(0, static_cast<int>(pictures.images.size()));
  const NextBotImage* picture = pictures.Image(imageId);
  if (!picture) {
    engine::Log::Problem("NextBotController on '" + gameObject().name + "': there is no nextbot picture " +
                         std::to_string(imageId));
    return;
  }
  std::vector<engine::FigureModel*> bodies;
  gameObject().GetComponentsInChildren(bodies, true);
  for (engine::FigureModel* body : bodies) body->shadowsOnly = true;

  engine::GameObject& image = gameObject().engine().CreateGameObject("NextBotPicture");
  image.transform().SetParent(&transform(), false);
  image.SetLayer(engine::Layers::BrokenPieces);
  engine::Rigidbody& body = image.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetMass(PICTURE_MASS);
  engine::BoxCollider& collider = image.AddComponent<engine::BoxCollider>();
  // Turns picture units into lengths. At a pictureHeight of 1.9 the scale is 0.95 and the middle
  // 0.95, so a stroke offset of y = 1 lands at 1.9, the top edge, and y = -1 lands at 0, the feet.
  const float scale = pictureHeight / PICTURE_UNITS;
  const float middle = pictureHeight * 0.5f;
  collider.SetSize({pictureHeight, pictureHeight, PICTURE_THICKNESS});
  collider.SetCenter({0, middle, 0});
  collider.SetEnabled(false);  // only a loose picture collides; in place it would catch its own capsule
  for (const NextBotStroke& s : picture->strokes) {
    engine::Billboard& stroke = image.AddComponent<engine::Billboard>();
    stroke.picture = s.picture;
    stroke.color = s.color;
    stroke.size = s.size * scale;
    stroke.offset = {s.offset.x * scale, middle + s.offset.y * scale, 0};
    stroke.facing = engine::BillboardFacing::Fixed;
    strokes_.emplace_back(&stroke);
    // Kept at the same index as the stroke's handle. SetStrength overwrites color.w, so it needs
    // the drawn alpha to scale from each time.
    strokeAlpha_.push_back(s.color.w);
  }
  // Set only once a picture exists. After the early return above they stay null, and a death then
  // leaves nothing to knock loose.
  image_ = &image;
  imageRb_ = &body;
  imageCollider_ = &collider;
}

void NextBotController::Start() {
  BuildPicture(EconomyTables::Shared().nextBotData);
  engine::Handle<NextBotController> self(this);
  // The death event is shared by all characters, so the handler hears every death and picks out
  // its own; the renewal event below belongs to the one character.
  dieToken_ = Character::OnDie.Subscribe([self](Character& victim, Character* killer) {
    if (NextBotController* bot = self.Get()) bot->OnCharacterDie(victim, killer);
  });
  if (Character* character = character_.Get()) {
    renewToken_ = character->OnRenew.Subscribe([self] {
      if (NextBotController* bot = self.Get()) bot->OnCharacterRenew();
    });
  }
}

void NextBotController::OnDestroy() {
  Character::OnDie.Unsubscribe(dieToken_);
  // The character may already be gone, and its event with it, so there is nothing to leave in that
  // case.
  if (Character* character = character_.Get()) character->OnRenew.Unsubscribe(renewToken_);
}

void NextBotController::OnCharacterDie(Character& victim, Character* killer) {
  engine::Rigidbody* body = imageRb_.Get();
  if (&victim != character_.Get() || !body) return;
  if (engine::BoxCollider* collider = imageCollider_.Get()) collider->SetEnabled(true);
  // This must come before the push, because a kinematic body does not answer to forces.
  body->SetIsKinematic(false);
  if (killer) {
    engine::Vector3 towardKiller = killer->transform().position() - victim.transform().position();
    towardKiller.y = 0;
    // A killer at the victim's own spot, or straight above or below it, gives no horizontal
    // direction to normalize. The picture then comes loose without a push.
    if (engine::Magnitude(towardKiller) > 1e-4f) {
      const engine::Vector3 at = body->transform().position() + engine::Vector3(0, PUSH_HEIGHT, 0);
      // An impulse of 10 on a mass of 2 changes the speed by 5, level and away from the killer.
      body->AddForceAtPosition(-PUSH_IMPULSE * engine::Normalized(towardKiller), at, engine::ForceMode::Impulse);
    }
  }
  engine::Handle<NextBotController> self(this);
  engine::TweenManager& tweens = gameObject().engine().tweens();
  // The tween is filed under the instance id, the key by which OnCharacterRenew kills it.
  tweens.Float(GetInstanceId(), 0, 1, FADE_SECONDS, [self](float s) {
          if (NextBotController* bot = self.Get()) bot->SetStrength(s);
        })
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        if (NextBotController* bot = self.Get()) bot->SetStrength(1);
      });
}

void NextBotController::OnCharacterRenew() {
  // The fade has to stop first. If the character were renewed 0.4 seconds after its death, the
  // running tween would go on raising the strength and fade the picture of a living character.
  gameObject().engine().tweens().KillTarget(GetInstanceId());
  if (engine::Rigidbody* body = imageRb_.Get()) body->SetIsKinematic(true);
  if (engine::BoxCollider* collider = imageCollider_.Get()) collider->SetEnabled(false);
  if (engine::GameObject* image = image_.Get()) {
    // The fall has moved the image's own transform. It is still a child of this object, so a zero
    // local position and no local rotation put it back on the feet.
    image->transform().SetLocalPosition(engine::Vector3(0));
    image->transform().SetLocalRotation(engine::IdentityRotation());
  }
  SetStrength(0);
}

void NextBotController::SetStrength(float strength) {
  strength_ = strength;
  for (size_t i = 0; i < strokes_.size(); ++i) {
    // Scales the drawn alpha and not the current one, so repeated calls do not add up: a stroke
    // drawn at 0.8 has 0.6 at strength 0.25 and is back at 0.8 at strength 0.
    if (engine::Billboard* stroke = strokes_[i].Get()) stroke->color.w = strokeAlpha_[i] * (1 - strength);
  }
}

}  // namespace hh
