/*
 * Starts a footprint trail on living characters inside the puddle's box, and lays, fades and hides
 * that trail's prints. FixedUpdate first sees that the characters have a FootprintTrail with its
 * prints made, then restarts the trail of those inside; the trail's own Update ages the prints and
 * lays a new one when its time comes. The prints form a ring: oldest_ is the first one shown,
 * count_ how many are shown from there, and capacity_ the slots made, so Prepare has to come
 * before a print can show.
 */
#include "collectibles/puddle.h"

#include <algorithm>
#include <cmath>

#include "characters/character.h"
#include "characters/content_refs.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/scene_view/mesh_renderer.h"
#include "game/level_manager.h"
#include "quests/quest_fields.h"

namespace hh {

namespace {

constexpr const char* DEFAULT_FOOTPRINT = "footprint";

engine::ComponentReaderRegistration reader("Puddle", [](engine::GameObject& object, const engine::Json& fields,
                                                        engine::LoadContext& context) {
  auto& puddle = object.AddComponent<Puddle>();
  puddle.footprint = fields.contains("footprint") ? quest_fields::Template(context, object, fields, "footprint")
                                                  : context.engine().templates().Find(DEFAULT_FOOTPRINT);
  puddle.footprintLifeTime = context.Float(object, fields, "footprintLifeTime", puddle.footprintLifeTime, engine::Above(0));
  // Above zero because PrepareTrails divides by it.
  puddle.timeBetweenFootStep =
      context.Float(object, fields, "timeBetweenFootStep", puddle.timeBetweenFootStep, engine::Above(0));
  puddle.affectTime = context.Float(object, fields, "affectTime", puddle.affectTime, engine::AtLeast(0));
  content::ComponentRef<engine::MeshRenderer>(context, object, fields, "puddleSprite", puddle, &Puddle::puddleSprite);
});

engine::MeshRenderer* RendererOf(engine::GameObject& print) { return print.GetComponentInChildren<engine::MeshRenderer>(true); }

}  // namespace

// --- The trail --------------------------------------------------------------------------------

// The prints are made in one go, so wading costs nothing later.
void FootprintTrail::Prepare(const engine::Template& footprint, int prints) {
  // A trail never loses slots: a puddle that needs fewer prints leaves capacity_ as it is, and one
  // that needs more than MAX_PRINTS gets MAX_PRINTS.
  capacity_ = std::clamp(prints, capacity_, MAX_PRINTS);
  for (int i = 0; i < capacity_; ++i) {
    Print& slot = prints_[static_cast<size_t>(i)];
    if (slot.object) continue;
    // Not under the character: a print stays where the foot was.
    engine::GameObject& object = gameObject().engine().Instantiate(footprint, transform().position(), engine::IdentityRotation());
    object.SetActive(false);
    slot.object = &object;
    slot.renderer = RendererOf(object);
  }
}

// While the character stands in the puddle this runs on every physics step, holding elapsed_ near
// zero. Prints already shown are left to fade.
void FootprintTrail::Restart(const FootprintPlan& plan) {
  plan_ = plan;
  active_ = true;
  elapsed_ = 0;
  nextPrint_ = 0;
  rightFoot_ = true;
}

void FootprintTrail::Update() {
  const float dt = engine::Time::deltaTime();
  // Fading comes first, so slots that run out are free for this frame's print, and a new print is
  // not aged in the frame it is laid. It runs for an inactive trail too, so the last prints still
  // fade away.
  FadePrints(dt);
  const Character* character = gameObject().GetComponent<Character>();
  if (active_ && character) Step(*character, dt);
}

// Prints start once the character is out of the puddle; standing still keeps printing in place.
void FootprintTrail::Step(const Character& character, float dt) {
  elapsed_ += dt;
  if (elapsed_ >= plan_.affectTime) {
    active_ = false;
    return;
  }
  const Puddle* puddle = plan_.puddle.Get();
  if (elapsed_ <= nextPrint_ || (puddle && puddle->Covers(character.transform().position()))) return;
  PrintOne(character);
  rightFoot_ = !rightFoot_;
  // Added to the planned time, not to elapsed_, so the pace does not drift: with a step of 0.2,
  // prints fall due at 0, 0.2 and 0.4, and a late frame does not push back the next.
  nextPrint_ += plan_.step;
}

void FootprintTrail::PrintOne(const Character& character) {
  // With every slot shown the print is skipped, while Step still changes foot and moves the time
  // on. An empty ring stops here too, before the remainder by capacity_ below.
  if (count_ == capacity_) return;
  const engine::Transform& body = character.transform();
  engine::Vector3 at = body.position() + body.right() * (rightFoot_ ? Puddle::FOOT_SPACING : -Puddle::FOOT_SPACING);
  at.y = plan_.height;
  const engine::Quaternion turn = engine::Euler(0, body.eulerAngles().y, 0);
  Print& slot = prints_[static_cast<size_t>((oldest_ + count_) % capacity_)];
  engine::GameObject* object = slot.object.Get();
  if (!object) return;
  object->transform().SetPositionAndRotation(at, turn);
  object->SetActive(true);
  // A reused print has faded out, so it needs its full colour back.
  if (engine::MeshRenderer* renderer = slot.renderer.Get()) renderer->look.color = plan_.color;
  slot.age = 0;
  ++count_;
}

// Every print lives as long, so the oldest is always the next to go.
void FootprintTrail::FadePrints(float dt) {
  for (int i = 0; i < count_; ++i) {
    Print& print = prints_[static_cast<size_t>((oldest_ + i) % capacity_)];
    print.age += dt;
    const float t = plan_.lifeTime > 0 ? print.age / plan_.lifeTime : 1;
    // InCirc starts slowly: at age 1.2 of 2, t is 0.6 and fade is 1 - sqrt(1 - 0.36) = 0.2, so an
    // alpha of 0.6 shows as 0.48.
    const float fade = engine::Evaluate(engine::Ease::InCirc, engine::Clamp01(t));
    if (engine::MeshRenderer* r = print.renderer.Get()) r->look.color.w = plan_.color.w * (1 - fade);
  }
  while (count_ > 0) {
    Print& oldest = prints_[static_cast<size_t>(oldest_)];
    if (oldest.age < plan_.lifeTime) break;
    if (engine::GameObject* object = oldest.object.Get()) object->SetActive(false);
    oldest_ = (oldest_ + 1) % capacity_;
    --count_;
  }
}

void FootprintTrail::HideAll() {
  for (Print& print : prints_) {
    if (engine::GameObject* object = print.object.Get()) object->SetActive(false);
  }
  oldest_ = count_ = 0;
}

// A character put away takes its trail with it.
void FootprintTrail::OnDisable() {
  HideAll();
  active_ = false;
}

void FootprintTrail::OnDestroy() {
  // The prints are not children of the character, so they have to be destroyed by hand.
  for (Print& print : prints_) {
    if (engine::GameObject* object = print.object.Get()) gameObject().engine().Destroy(*object);
  }
}

// --- The puddle -------------------------------------------------------------------------------

engine::Bounds Puddle::RendererBounds(const engine::MeshRenderer& renderer) {
  // The unit shapes all fit the box of side 1, the capsule and cylinder twice as tall.
  const bool tall = renderer.primitive == engine::Primitive::Capsule || renderer.primitive == engine::Primitive::Cylinder;
  const engine::Vector3 half(0.5f, tall ? 1.0f : 0.5f, 0.5f);
  const engine::Matrix4 world = renderer.WorldMatrix();
  engine::Vector3 lo(3e38f), hi(-3e38f);
  // Each of the three low bits of corner picks a side on one axis: 5 (binary 101) gives +x, -y,
  // +z. Taking all eight through the matrix keeps the box right for a turned or scaled renderer.
  for (int corner = 0; corner < 8; ++corner) {
    const engine::Vector3 local((corner & 1 ? 1 : -1) * half.x, (corner & 2 ? 1 : -1) * half.y,
                                (corner & 4 ? 1 : -1) * half.z);
    const engine::Vector3 p = engine::Vector3(world * engine::Vector4(local, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Puddle::Covers(const engine::Vector3& position) const {
  const engine::MeshRenderer* sprite = puddleSprite.Get();
  if (!sprite) return false;
  const engine::Bounds area = RendererBounds(*sprite);
  // The box's own middle height stands in for y, so only x and z count and a character in the air
  // above the puddle is covered too.
  return area.Contains({position.x, area.center.y, position.z});
}

// The print's colour as the template has it, from one print made to look at.
void Puddle::Start() {
  if (!footprint) return;
  engine::GameObject& sample = gameObject().engine().Instantiate(*footprint, transform().position(), engine::IdentityRotation());
  if (engine::MeshRenderer* renderer = RendererOf(sample)) printColor_ = renderer->look.color;
  gameObject().engine().Destroy(sample);
}

void Puddle::FixedUpdate() {
  const LevelManager* level = LevelManager::Instance();
  if (!level || level->characters.empty()) return;
  PrepareTrails(*level);
  for (const auto& handle : level->characters) {
    Character* character = handle.Get();
    if (character && character->IsAlive && Covers(character->transform().position())) StartTrail(*character);
  }
}

// Every character of the match gets its trail as soon as a puddle sees it join.
void Puddle::PrepareTrails(const LevelManager& level) {
  if (!footprint || level.characters.size() == preparedFor_) return;
  preparedFor_ = level.characters.size();
  // Lifetime 2 and step 0.2 give 10 steps, and one more for the print at the start: 11.
  const int prints = static_cast<int>(std::ceil(footprintLifeTime / timeBetweenFootStep)) + 1;
  for (const auto& handle : level.characters) {
    Character* character = handle.Get();
    if (!character) continue;
    FootprintTrail* trail = character->gameObject().GetComponent<FootprintTrail>();
    if (!trail) trail = &character->gameObject().AddComponent<FootprintTrail>();
    trail->Prepare(*footprint, prints);
  }
}

void Puddle::StartTrail(Character& character) {
  FootprintTrail* trail = character.gameObject().GetComponent<FootprintTrail>();
  if (!trail) return;  // a puddle without prints
  const engine::MeshRenderer* sprite = puddleSprite.Get();
  // The top of the puddle's box sets one height for the whole trail, wherever the character walks
  // afterwards.
  const float surface = sprite ? RendererBounds(*sprite).max().y : transform().position().y;
  trail->Restart({engine::Handle<Puddle>(this), footprintLifeTime, timeBetweenFootStep, affectTime,
                  surface + PRINT_LIFT, printColor_});
}

}  // namespace hh
