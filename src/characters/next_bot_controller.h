#pragma once
// A nextbot: a monster drawn as one flat picture (one of the nextbot pictures) instead of a
// modelled body. When its character dies the picture comes loose, is knocked away from the
// killer and fades out; when the character is renewed (taken from the pool again) the picture
// is back in place, whole. The picture stands on the character's feet, facing where the
// character faces, about as tall as a person.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Billboard;
class BoxCollider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace hh {

class Character;
struct NextBotData;

class NextBotController : public engine::Component {
 public:
  static constexpr float PUSH_IMPULSE = 10;
  static constexpr float PUSH_HEIGHT = 1.5f;  // above the picture's origin
  static constexpr float FADE_SECONDS = 0.8f;

  int imageId = -1;          // which picture; -1 draws one when the nextbot starts (and the
                             // picture is made then, from the fields as they are)
  float pictureHeight = 1.9f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::GameObject* image() const;
  engine::Rigidbody* imageRb() const;
  // 0: the picture as drawn; 1: faded out.
  float strength() const { return strength_; }

 private:
  void BuildPicture(const NextBotData& pictures);
  void OnCharacterDie(Character& victim, Character* killer);
  void OnCharacterRenew();
  void SetStrength(float strength);

  engine::Handle<Character> character_;
  engine::Handle<engine::GameObject> image_;
  engine::Handle<engine::Rigidbody> imageRb_;
  engine::Handle<engine::BoxCollider> imageCollider_;
  std::vector<engine::Handle<engine::Billboard>> strokes_;
  std::vector<float> strokeAlpha_;
  float strength_ = 0;
  engine::EventToken dieToken_;
  engine::EventToken renewToken_;
};

}  // namespace hh
