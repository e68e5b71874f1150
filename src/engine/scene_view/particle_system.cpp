/*
 * Simulates particles on the CPU: Emit creates them, Advance ages, moves and removes them, and
 * ColorAt and SizeAt derive their look from their age. Play starts over with a burst, and Update
 * then advances by the frame time. Particles live in world space once emitted, so moving the
 * object affects only later ones. Random values are hashed from the instance index and a running
 * serial, with no generator state to keep.
 */
#include "engine/scene_view/particle_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene_view/active_set.h"
#include "engine/scene_view/view_fields.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
constexpr float FAST_FORWARD_STEP = 1 / 60.0f;

ComponentReaderRegistration particleReader("ParticleSystem", [](GameObject& object, const Json& fields, LoadContext& ctx) {
  ParticleSystem& p = object.AddComponent<ParticleSystem>();
  p.duration = ctx.Float(object, fields, "duration", p.duration);
  p.loop = ctx.Bool(object, fields, "loop", p.loop);
  p.playOnAwake = ctx.Bool(object, fields, "playOnAwake", p.playOnAwake);
  p.burstCount = ctx.Int(object, fields, "burstCount", p.burstCount);
  p.rateOverTime = ctx.Float(object, fields, "rateOverTime", p.rateOverTime);
  p.startLifetime = ReadVec2(ctx, object, fields, "startLifetime", p.startLifetime);
  p.startSpeed = ReadVec2(ctx, object, fields, "startSpeed", p.startSpeed);
  p.startSize = ReadVec2(ctx, object, fields, "startSize", p.startSize);
  p.endSizeScale = ctx.Float(object, fields, "endSizeScale", p.endSizeScale);
  p.startColor = ReadColor(ctx, object, fields, "startColor", p.startColor);
  p.endColor = ReadColor(ctx, object, fields, "endColor", p.endColor);
  p.gravityModifier = ctx.Float(object, fields, "gravityModifier", p.gravityModifier);
  p.drag = ctx.Float(object, fields, "drag", p.drag);
  p.shapeRadius = ctx.Float(object, fields, "shapeRadius", p.shapeRadius);
  p.coneAngle = ctx.Float(object, fields, "coneAngle", p.coneAngle);
  p.maxParticles = ctx.Int(object, fields, "maxParticles", p.maxParticles);
  if (p.maxParticles < 1 || p.maxParticles > 4096) ctx.Error(object, "maxParticles", "must be 1..4096");
  // A lifetime of 0 would make ColorAt and SizeAt divide by zero.
  if (p.startLifetime.x <= 0 || p.startLifetime.y < p.startLifetime.x) {
    ctx.Error(object, "startLifetime", "needs 0 < min <= max");
  }
});

// A well-mixed 32-bit hash (an integer finaliser), mapped to [0, 1).
float Hash01(uint32_t a, uint32_t b, uint32_t c) {
  uint64_t x = (uint64_t(a) << 32 | b) ^ (uint64_t(c) * 0x9E3779B97F4A7C15ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 24 bits fit a float exactly, so the result cannot round up to 1.
  return static_cast<float>(x >> 40) / static_cast<float>(1u << 24);
}

float Between(const Vector2& range, float t) { return range.x + (range.y - range.x) * t; }
}  // namespace

void ParticleSystem::Awake() { particles_.reserve(static_cast<size_t>(std::max(maxParticles, 1))); }

void ParticleSystem::OnEnable() {
  ActiveSet<ParticleSystem>::Add(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  ActiveSet<ParticleSystem>::Remove(this);
  Stop(true);
}

ParticleSystem::~ParticleSystem() { ActiveSet<ParticleSystem>::Remove(this); }

void ParticleSystem::Play(float startTime) {
  // serial_ is not reset here, so a second Play scatters its particles differently from the first.
  particles_.clear();
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  Emit(burstCount);
  // Runs the effect forward in small steps, the last one shortened to land on startTime: 0.025
  // seconds takes one step of 1/60 and one of about 0.0083.
  for (float t = 0; t < startTime && isPlaying(); t += FAST_FORWARD_STEP) {
    Advance(std::min(FAST_FORWARD_STEP, startTime - t));
  }
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Update() {
  if (isPlaying()) Advance(Time::deltaTime());
}

void ParticleSystem::Advance(float dt) {
  // Age and move; a dead particle is replaced by the last one (order does not matter).
  const Vector3 gravity(0, -GRAVITY * gravityModifier, 0);
  // With drag 2 and dt 0.1, 0.8 of the velocity is kept. The floor at 0 stops a particle on a long
  // step instead of reversing it.
  const float keep = std::max(0.0f, 1 - drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // i stays where it is, because the particle moved in from the back has not been aged this
      // step. p refers to a removed or replaced element from here on, hence the continue.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
  // Particles already alive go on ageing and moving after emission stops.
  if (!emitting_) return;
  time_ += dt;
  rateCarry_ += rateOverTime * dt;
  // The fraction left over is carried to the next step: a rate of 90 with dt 0.02 gives 1.8, so 1
  // is emitted and 0.8 kept; the next step reaches 2.6 and emits 2.
  const int due = static_cast<int>(rateCarry_);
  rateCarry_ -= static_cast<float>(due);
  Emit(due);
  if (time_ < duration) return;
  if (loop) {
    // Subtracting keeps the overshoot, so loops do not drift: with duration 1, a time of 1.01
    // becomes 0.01.
    time_ -= duration;
    Emit(burstCount);
  } else {
    emitting_ = false;
  }
}

// Each property draws from its own channel, so a particle's speed does not follow from its size or
// direction.
float ParticleSystem::Scatter(uint32_t channel) const { return Hash01(GetInstanceId().index, serial_, channel); }

void ParticleSystem::Emit(int count) {
  const Transform& t = transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  // The angle is measured from local up to the edge of the cone: 0 sends everything straight up,
  // 90 covers the upper half and 180 the whole sphere.
  const float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * kDeg2Rad);
  // Particles over the limit are dropped, not postponed, and serial_ advances only for those
  // created.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i, ++serial_) {
    // A direction uniform over the cap of the cone around local up.
    const float z = 1 - Scatter(0) * (1 - cosMax);
    const float phi = Scatter(1) * 6.2831853f;
    // Rounding could leave a tiny negative value, whose square root would be NaN.
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vector3 direction = rotation * Vector3(ring * std::cos(phi), z, ring * std::sin(phi));
    Particle p;
    p.position = origin + direction * (shapeRadius * Scatter(2));
    p.velocity = direction * Between(startSpeed, Scatter(3));
    p.lifetime = Between(startLifetime, Scatter(4));
    p.size = Between(startSize, Scatter(5));
    particles_.push_back(p);
  }
}

Vector4 ParticleSystem::ColorAt(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  return startColor + (endColor - startColor) * t;
}

float ParticleSystem::SizeAt(const Particle& p) const {
  const float t = Clamp01(p.age / p.lifetime);
  // With size 0.5 and endSizeScale 3, a particle halfway through its life is 0.5 * (1 + 2 * 0.5) =
  // 1.
  return p.size * (1 + (endSizeScale - 1) * t);
}

}  // namespace engine
