#pragma once
// A puddle: a character that walks through it leaves a trail of footprints once it steps out,
// one every timeBetweenFootStep, left and right foot in turn, for affectTime seconds, each print
// fading over footprintLifeTime. The trail belongs to the character (one at a time, whichever
// puddle it came from): standing in a puddle keeps starting it afresh, so the trail's time runs
// from the moment the character leaves the last puddle, and it prints even while the character
// stands still.
//
// The trail is a component the character keeps (made on its first puddle), not a routine
// started anew on every physics step, and it keeps its own prints, made once and shown again:
// a crowd wading through puddles costs no allocation once each character has its trail.
//
// Content fields: footprint (the print's template; "footprint" when absent), footprintLifeTime,
// timeBetweenFootStep, affectTime, puddleSprite (the renderer whose bounds are the puddle).

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/physics/shape_geometry.h"

namespace engine {
class MeshRenderer;
class Template;
}  // namespace engine

namespace hh {

class Character;
class LevelManager;
class Puddle;

// What a trail prints, copied from its puddle when it starts (the puddle may go first).
struct FootprintPlan {
  engine::Handle<Puddle> puddle;
  float lifeTime = 2;
  float step = 0.2f;
  float affectTime = 8;
  float height = 0;
  engine::Vector4 color{1};
};

class FootprintTrail : public engine::Component {
 public:
  static constexpr int MAX_PRINTS = 24;  // shown at once: a print a fifth of a second for two seconds takes 11

  // Makes `prints` prints of `footprint` to show (the most a trail keeps at once).
  void Prepare(const engine::Template& footprint, int prints);
  void Restart(const FootprintPlan& plan);
  bool IsPrinting() const { return active_; }
  int PrintsShown() const { return count_; }
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Print {
    engine::Handle<engine::GameObject> object;
    engine::Handle<engine::MeshRenderer> renderer;
    float age = 0;
  };
  void Step(const Character& character, float dt);
  void PrintOne(const Character& character);
  void FadePrints(float dt);
  void HideAll();

  FootprintPlan plan_;
  bool active_ = false;
  float elapsed_ = 0;
  float nextPrint_ = 0;
  bool rightFoot_ = true;
  std::array<Print, MAX_PRINTS> prints_{};
  int capacity_ = 0;  // slots of the ring made: enough for one trail's prints at once
  int oldest_ = 0;
  int count_ = 0;
};

class Puddle : public engine::Component {
 public:
  static constexpr float FOOT_SPACING = 0.5f;  // from the body's middle to either foot
  static constexpr float PRINT_LIFT = 0.02f;   // above the puddle's surface, so the floor does not hide it

  const engine::Template* footprint = nullptr;
  float footprintLifeTime = 2;
  float timeBetweenFootStep = 0.2f;
  float affectTime = 8;
  engine::Handle<engine::MeshRenderer> puddleSprite;

  void Start() override;
  void FixedUpdate() override;

  // `position`, moved to the puddle's surface, lies inside the puddle.
  bool Covers(const engine::Vector3& position) const;
  // The world box around a renderer's shape.
  static engine::Bounds RendererBounds(const engine::MeshRenderer& renderer);

 private:
  void PrepareTrails(const LevelManager& level);
  void StartTrail(Character& character);

  size_t preparedFor_ = 0;  // the level's character count when the trails were last made
  engine::Vector4 printColor_{0.2f, 0.15f, 0.1f, 0.6f};  // learnt from the template at Start
};

}  // namespace hh
