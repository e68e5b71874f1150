#pragma once
// Simple CPU particles for smoke, blood, sparks and breaking pieces: a burst and/or a steady
// rate, each particle flying from the object's position with a speed, a life, a size and a
// colour that change over its life, pulled by gravity.
//
// The scatter of directions, speeds and sizes comes from a hash of the particle's serial
// number, never from the game's random generator: effects must not shift the random stream
// that replays a match. isPlaying is therefore the same with or without a window.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

struct Particle {
  Vector3 position{0};
  Vector3 velocity{0};
  float age = 0;
  float lifetime = 1;
  float size = 0.1f;
};

class ParticleSystem final : public Component {
 public:
  float duration = 1;  // seconds of emission per play
  bool loop = false;
  bool playOnAwake = false;
  int burstCount = 12;      // particles at the start of each play (and each loop)
  float rateOverTime = 0;   // particles per second while emitting
  Vector2 startLifetime{0.4f, 0.8f};
  Vector2 startSpeed{1, 3};
  Vector2 startSize{0.08f, 0.16f};
  float endSizeScale = 1;   // size at the end of life, relative to the start
  Vector4 startColor{1, 1, 1, 1};
  Vector4 endColor{1, 1, 1, 0};
  float gravityModifier = 1;  // times the world's gravity (9.81 down)
  float drag = 0;             // fraction of speed lost per second
  float shapeRadius = 0.05f;  // particles start inside this sphere
  float coneAngle = 180;      // half angle around the object's up; 180 sends them every way
  int maxParticles = 64;

  // Starts emitting from the beginning, fast-forwarded by `startTime` seconds.
  void Play(float startTime = 0);
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }

  // Colour and size of a particle at its age.
  Vector4 ColorAt(const Particle& p) const;
  float SizeAt(const Particle& p) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  ~ParticleSystem() override;

 private:
  void Advance(float dt);
  void Emit(int count);
  float Scatter(uint32_t channel) const;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  uint32_t serial_ = 0;  // particles emitted since the component was made
};

}  // namespace engine
