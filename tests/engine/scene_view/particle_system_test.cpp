/*
 * Runs the particle system inside a real Engine and advances it with fixed 1/60 s steps, so each
 * expected age, count and position follows from the number of steps taken. MakeBurst supplies a
 * component with a known burst and lifetime, and a test changes its other fields before calling
 * Play, which emits the burst at once. After that, the state is read through particleCount,
 * isPlaying, isEmitting and the particles themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/scene_view/particle_system.h"

using namespace engine;

namespace {

// Both ends of the lifetime pair are equal, so the whole burst dies together. The 0.1 s duration
// is shorter than the lifetimes used here, which keeps the end of emission apart from the death of
// the last particle.
ParticleSystem& MakeBurst(Engine& engine, int count, float lifetime) {
  ParticleSystem& p = engine.CreateGameObject("Blood").AddComponent<ParticleSystem>();
  p.burstCount = count;
  p.startLifetime = Vector2(lifetime, lifetime);
  p.duration = 0.1f;
  return p;
}

TEST(ParticleSystemPlay, BurstsThenStopsPlayingOnceTheLastParticleDies) {
  Engine engine;
  ParticleSystem& p = MakeBurst(engine, 10, 0.5f);
  engine.Step(1 / 60.0f);
  EXPECT_FALSE(p.isPlaying());
  p.Play();
  EXPECT_EQ(p.particleCount(), 10);
  EXPECT_TRUE(p.isPlaying());
  for (int i = 0; i < 20; ++i) engine.Step(1 / 60.0f);  // 0.33 s
  EXPECT_TRUE(p.isPlaying());
  EXPECT_FALSE(p.isEmitting());
  for (int i = 0; i < 12; ++i) engine.Step(1 / 60.0f);  // past 0.5 s
  EXPECT_EQ(p.particleCount(), 0);
  EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleSystemPlay, FromALaterPointStartsPartWayThroughTheParticlesLives) {
  Engine engine;
  ParticleSystem& p = MakeBurst(engine, 5, 1.0f);
  p.Play(0.4f);
  ASSERT_EQ(p.particleCount(), 5);
  for (const Particle& particle : p.particles()) EXPECT_NEAR(particle.age, 0.4f, 1e-4f);
  p.Play(1.5f);  // beyond every life: nothing is left
  EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleSystemPlay, RespectsTheParticleCapAndStopCanClear) {
  Engine engine;
  ParticleSystem& p = MakeBurst(engine, 50, 1.0f);
  p.maxParticles = 8;
  p.Play();
  EXPECT_EQ(p.particleCount(), 8);
  p.Stop();
  EXPECT_TRUE(p.isPlaying());  // live particles finish their lives
  p.Stop(true);
  EXPECT_FALSE(p.isPlaying());
}

TEST(ParticleSystemPlay, LoopingKeepsEmittingAtItsRate) {
  Engine engine;
  ParticleSystem& p = MakeBurst(engine, 0, 0.25f);
  p.loop = true;
  p.rateOverTime = 60;
  p.Play();
  // 120 steps make 2 s, far beyond the 0.1 s duration, so only looping can still be emitting.
  for (int i = 0; i < 120; ++i) engine.Step(1 / 60.0f);
  EXPECT_TRUE(p.isEmitting());
  EXPECT_NEAR(p.particleCount(), 15, 2);  // a quarter second of particles alive at 60 per second
}

TEST(ParticleSystemPlay, GravityPullsParticlesDownAndColourFollowsAge) {
  Engine engine;
  ParticleSystem& p = MakeBurst(engine, 1, 2.0f);
  p.startSpeed = Vector2(0, 0);
  p.shapeRadius = 0;
  p.startColor = Vector4(1, 0, 0, 1);
  p.endColor = Vector4(0, 0, 1, 0);
  p.Play();
  for (int i = 0; i < 60; ++i) engine.Step(1 / 60.0f);
  ASSERT_EQ(p.particleCount(), 1);
  const Particle& particle = p.particles()[0];
  // After 60 steps t is 1 s, and half of g times t squared gives a fall of about 4.9. The
  // tolerance leaves room for stepwise integration.
  EXPECT_NEAR(particle.position.y, -0.5f * 9.81f, 0.25f);
  const Vector4 c = p.ColorAt(particle);
  // An age of 1 s in a 2 s life is halfway, so red has dropped to 0.5 and blue has risen to 0.5.
  EXPECT_NEAR(c.x, 0.5f, 0.02f);
  EXPECT_NEAR(c.z, 0.5f, 0.02f);
}

TEST(ParticleSystemPlay, NeverDrawsFromTheGamesRandomGenerator) {
  Engine engine;
  Random::InitState(42);
  const uint32_t expected = [] {
    Random::InitState(42);
    return Random::NextUInt();
  }();
  // Seeding again rewinds the generator to the state that produced the expected value. A single
  // draw by the particle system would shift the sequence and change the final number.
  Random::InitState(42);
  ParticleSystem& p = MakeBurst(engine, 30, 0.3f);
  p.rateOverTime = 100;
  p.Play();
  for (int i = 0; i < 10; ++i) engine.Step(1 / 60.0f);
  EXPECT_EQ(Random::NextUInt(), expected);
}

TEST(ParticleSystemPlay, ScattersDirectionsWithinTheCone) {
  Engine engine;
  ParticleSystem& p = MakeBurst(engine, 40, 1.0f);
  p.coneAngle = 30;
  p.startSpeed = Vector2(1, 1);
  p.gravityModifier = 0;
  p.Play();
  float spread = 0;
  for (const Particle& particle : p.particles()) {
    // Speed is exactly 1 and gravity is off, so the y velocity is the cosine of the angle from
    // straight up, at least 0.866 for 30 degrees.
    EXPECT_GE(particle.velocity.y, std::cos(30 * kDeg2Rad) - 1e-4f);
    spread = std::max(spread, std::abs(particle.velocity.x));
  }
  EXPECT_GT(spread, 0.1f);  // not all straight up
}

}  // namespace
