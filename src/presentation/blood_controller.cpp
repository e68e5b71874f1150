/*
 * Runs one blood effect from the splash to its return to the pool. SplashBlood, called on enable
 * or by hand, cancels any earlier run and starts Splash, which waits, places the stain and starts
 * FadeDecal beside itself. Both the end of Splash and an early disable go through Finish, and
 * splashing_ tells whether a run is still to be finished.
 */
#include "presentation/blood_controller.h"

#include "characters/content_refs.h"
#include "core/simple_pool.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/scene_view/billboard.h"
#include "engine/scene_view/particle_system.h"

namespace hh {

namespace {

constexpr float STAIN_LIFT = 0.02f;  // above the floor, so the floor never hides it

engine::ComponentReaderRegistration reader("BloodController", [](engine::GameObject& object, const engine::Json& fields,
                                                                 engine::LoadContext& context) {
  BloodController& b = object.AddComponent<BloodController>();
  content::ComponentRef<engine::ParticleSystem>(context, object, fields, "bloodSplashFX", b, &BloodController::bloodSplashFX);
  content::ComponentRefs<engine::Billboard>(context, object, fields, "images", b, &BloodController::images);
  const std::string decal = context.String(object, fields, "decal", "");
  if (decal.empty()) return;
  // The name is captured by copy, because the local is gone if the callback runs after this reader
  // returns.
  content::OnceBuilt(context, object, b, [&context, decal](engine::GameObject& from, BloodController& owner) {
    owner.decal = content::Resolve(context, from, "decal", decal);
  });
});

// The floor under a point of the navigation mesh: the mesh only follows the floor roughly.
engine::Vector3 FloorAt(const engine::Vector3& onMesh) {
  engine::RaycastHit hit;
  const int floors = engine::LayerMask::Bit(engine::Layers::Default);
  // The ray starts 0.5 above the mesh point and is 1 long, so it finds a floor up to 0.5 above or
  // below it. For a mesh point at height 2 and a floor at 1.9, the stain lies at 1.92.
  if (engine::Physics::Raycast(onMesh + engine::Vector3(0, 0.5f, 0), -engine::kUp, hit, 1.0f, floors)) {
    return hit.point + engine::Vector3(0, STAIN_LIFT, 0);
  }
  return onMesh + engine::Vector3(0, STAIN_LIFT, 0);
}

}  // namespace

// Alpha is 0.5 at 0.15 s, 1 at 0.45 s and 1 - 2 * 0.2 = 0.6 at 0.8 s. The min stops the fall at
// 0.2 from 1 s on.
float BloodController::DecalAlpha(float t) {
  if (t < FADE_IN) return t / FADE_IN;
  if (t < FADE_IN + HOLD) return 1;
  return 1 - 2 * std::min(t - FADE_IN - HOLD, FADE_OUT);
}

void BloodController::Awake() {
  engine::GameObject& object = gameObject();
  if (!bloodSplashFX) bloodSplashFX = object.GetComponentInChildren<engine::ParticleSystem>(true);
  if (!decal) {
    if (engine::Transform* found = object.transform().Find("Decal")) decal = &found->gameObject();
  }
  // Needs decal settled above, since the pictures are gathered from beneath it; images given by
  // content are kept.
  if (images.empty() && decal) {
    std::vector<engine::Billboard*> pictures;
    decal->GetComponentsInChildren(pictures, true);
    for (engine::Billboard* p : pictures) images.emplace_back(p);
  }
  ShowDecal(false);
}

void BloodController::SplashBlood() {
  if (!gameObject().activeInHierarchy()) return;
  // Both old routines must end first: a leftover Splash would send the restarted effect back to
  // the pool too early.
  StopCoroutine(splash_);
  StopCoroutine(fade_);
  ShowDecal(false);
  splashing_ = true;
  if (engine::ParticleSystem* fx = bloodSplashFX.Get()) fx->Play(SPLASH_START);
  splash_ = StartCoroutine(Splash());
}

engine::Routine BloodController::Splash() {
  co_await engine::Wait{DECAL_DELAY};
  engine::NavMeshHit onMesh;
  if (engine::NavMesh::SamplePosition(transform().position(), onMesh, NAV_SEARCH_RADIUS)) {
    ShowDecal(true);
    // Runs alongside the wait below; its 0.3 + 0.3 + 0.4 s add up to DECAL_SECONDS.
    fade_ = StartCoroutine(FadeDecal(FloorAt(onMesh.position)));
  }
  co_await engine::Wait{DECAL_SECONDS};
  Finish();
}

// The stain keeps to the floor even when the effect rides on something moving (a falling head).
engine::Routine BloodController::FadeDecal(engine::Vector3 floor) {
  for (float t = 0; t < FADE_IN + HOLD + FADE_OUT; t += engine::Time::deltaTime()) {
    if (engine::GameObject* stain = decal.Get()) {
      stain->transform().SetPositionAndRotation(floor, engine::Euler(90, 0, 0));
    }
    SetDecalAlpha(DecalAlpha(t));
    co_await engine::NextFrame{};
  }
}

void BloodController::OnDisable() {
  // Timed steps stop with the component; an effect cut short goes back to the pool now.
  if (splashing_) Finish();
}

void BloodController::Finish() {
  // Cleared before Despawn, so that if despawning disables the object, OnDisable does not call
  // Finish again.
  splashing_ = false;
  ShowDecal(false);
  SimplePool::Despawn(&gameObject());
}

void BloodController::ShowDecal(bool show) {
  if (engine::GameObject* stain = decal.Get()) stain->SetActive(show);
  // A reused stain still holds the alpha of its last fade, so it is made invisible until the new
  // fade sets it.
  if (show) SetDecalAlpha(0);
}

void BloodController::SetDecalAlpha(float alpha) {
  for (const engine::Handle<engine::Billboard>& image : images) {
    if (engine::Billboard* picture = image.Get()) picture->color.w = alpha;
  }
}

}  // namespace hh
