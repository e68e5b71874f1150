#pragma once
// The blood of a hit or a kill: a pooled effect that splashes when it is taken from the pool
// (or told to again), then lays a stain on the floor below where it happened, fades the stain in
// and out, and gives itself back to the pool.
//
//   0.0 s  the splash particles start, from their 0.4 s point (the burst already flying)
//   0.4 s  the stain lies flat on the floor, if the navigation mesh is within 10 units
//          (else there is no stain); it fades in over 0.3 s, holds 0.3 s, fades to 0.2 in 0.4 s
//   1.4 s  the stain is hidden and the effect goes back to the pool
//
// An effect deactivated before it is done (its character went away) stops at once and goes back
// to the pool without a stain.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/routines/routine.h"

namespace engine {
class Billboard;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace hh {

class BloodController : public engine::Component {
 public:
  static constexpr float SPLASH_START = 0.4f;
  static constexpr float DECAL_DELAY = 0.4f;
  static constexpr float NAV_SEARCH_RADIUS = 10;
  static constexpr float DECAL_SECONDS = 1;
  static constexpr float FADE_IN = 0.3f, HOLD = 0.3f, FADE_OUT = 0.4f;

  engine::Handle<engine::ParticleSystem> bloodSplashFX;
  engine::Handle<engine::GameObject> decal;
  std::vector<engine::Handle<engine::Billboard>> images;

  // Parts the template leaves unnamed: the particles below, the child "Decal" and its pictures.
  void Awake() override;
  void OnEnable() override { SplashBlood(); }
  void OnDisable() override;

  void SplashBlood();
  bool splashing() const { return splashing_; }
  // The stain's alpha `t` seconds into its fade.
  static float DecalAlpha(float t);

 private:
  engine::Routine Splash();
  engine::Routine FadeDecal(engine::Vector3 floor);
  void ShowDecal(bool show);
  void SetDecalAlpha(float alpha);
  void Finish();

  bool splashing_ = false;
  engine::RoutineId splash_{}, fade_{};
};

}  // namespace hh
