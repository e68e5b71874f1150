/*
 * Lights a fire spot by chance, counts down while it is being put out and scatters gold when it
 * dies; it also rocks a chair, which shares nothing with the fire. Two fields carry the fire's
 * state: startTime is NOT_BURNING until it catches, and isExtinguished ends it for good. Update
 * tries to light an idle spot and otherwise runs the countdown.
 */
#include "collectibles/fire.h"

#include <cmath>
#include <vector>

#include "characters/content_refs.h"
#include "collectibles/collectible_drops.h"
#include "collectibles/collectible_parameter.h"
#include "engine/assets/component_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene_view/particle_system.h"

namespace hh {

namespace {

constexpr float START_TOLERANCE = 1e-4f;

engine::ComponentReaderRegistration fireReader("Fire", [](engine::GameObject& object, const engine::Json& fields,
                                                          engine::LoadContext& context) {
  auto& fire = object.AddComponent<Fire>();
  fire.chanceToBurstIntoFlames =
      context.Float(object, fields, "chanceToBurstIntoFlames", fire.chanceToBurstIntoFlames, engine::Between(0, 1));
  fire.timeBetweenCheck = context.Float(object, fields, "timeBetweenCheck", fire.timeBetweenCheck, engine::AtLeast(0));
  fire.timeToExtinguish = context.Float(object, fields, "timeToExtinguish", fire.timeToExtinguish, engine::AtLeast(0));
  fire.goldParameter = ReadCollectibleParameterField(context, object, fields, "goldParameter");
  fire.goldAmount = context.Int(object, fields, "goldAmount", fire.goldAmount, engine::Between(0, 360));
  fire.lastCheckTime = context.Float(object, fields, "lastCheckTime", fire.lastCheckTime);
  content::ComponentRef<engine::ParticleSystem>(context, object, fields, "particleSystem", fire, &Fire::particleSystem);
  content::ComponentRef<engine::AudioSource>(context, object, fields, "audioSource", fire, &Fire::audioSource);
});

engine::ComponentReaderRegistration chairReader("ChairOscillation", [](engine::GameObject& object, const engine::Json&,
                                                                       engine::LoadContext&) {
  object.AddComponent<ChairOscillation>();
});

}  // namespace

void Fire::Awake() {
  if (engine::ParticleSystem* flames = particleSystem.Get()) flames->Stop(true);
}

void Fire::Update() {
  if (CanBurstIntoFlames()) {
    TryBurstIntoFlames();
  } else if (IsBeingExtinguished() && IsBurning()) {
    // The field itself is the countdown, so progress survives a pause: 1 second with 0.6 spent
    // resumes at 0.4.
    timeToExtinguish -= engine::Time::deltaTime();
    if (timeToExtinguish <= 0) StopFire();
  }
}

void Fire::SetIsBeingExtinguished(bool value) {
  // False is always accepted. True set before the fire catches is kept, and the countdown then
  // starts with the burning.
  if (!value || timeToExtinguish > 0) isBeingExtinguished = value;
}

bool Fire::CanBurstIntoFlames() const {
  const bool notBurning = std::abs(startTime - NOT_BURNING) < START_TOLERANCE;
  // With lastCheckTime 0 and timeBetweenCheck 2, the first try comes at time 2. The default
  // lastCheckTime is the largest float, which makes the difference hugely negative, so the spot
  // never tries from Update.
  return notBurning && !isExtinguished && engine::Time::time() - lastCheckTime >= timeBetweenCheck;
}

bool Fire::IsBurning() const { return std::abs(startTime - NOT_BURNING) >= START_TOLERANCE && !isExtinguished; }

void Fire::TryBurstIntoFlames() {
  // Stamped whether or not the draw succeeds, so a failed try waits a full timeBetweenCheck before
  // the next.
  lastCheckTime = engine::Time::time();
  if (engine::Random::Range(0.0f, 1.0f) <= chanceToBurstIntoFlames) BurstIntoFlames();
}

void Fire::BurstIntoFlames() {
  startTime = engine::Time::time();
  if (engine::ParticleSystem* flames = particleSystem.Get()) flames->Play();
  if (engine::AudioSource* roar = audioSource.Get(); roar && roar->clip) roar->Play();
}

void Fire::StopFire() {
  if (engine::ParticleSystem* flames = particleSystem.Get()) flames->Stop();
  if (engine::AudioSource* roar = audioSource.Get()) roar->Stop();
  isExtinguished = true;
  // Returning here also keeps zero out of the division below. Four pieces give steps of 90
  // degrees, 360 pieces steps of 1.
  if (goldAmount <= 0) return;
  const std::vector<const CollectibleParameter*> gold(static_cast<size_t>(goldAmount), goldParameter);
  CollectibleDrops::Scatter(transform(), gold, 360.0f / static_cast<float>(goldAmount));
}

// --- The rocking chair ------------------------------------------------------------------------

void ChairOscillation::Start() { defaultRotation = transform().localRotation(); }

void ChairOscillation::Update() {
  // Computed from the clock rather than accumulated, so the rocking does not drift from the pose
  // saved at Start. A full cycle takes 2π / 1.5, about 4.2 seconds, and sine first peaks near time
  // 1.05, giving 10 degrees.
  const float degrees = AMPLITUDE * std::sin(SPEED * engine::Time::time());
  transform().SetLocalRotation(defaultRotation * engine::AngleAxis(degrees, engine::kRight));
}

}  // namespace hh
