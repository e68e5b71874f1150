/*
 * Changes the look of mesh renderers from components: one sets a colour once in Awake, one swings
 * a number between two limits, and one scrolls a pattern offset. The last two find their renderer
 * and read the starting value in Start, then write a new value in each Update, through the Get and
 * Set functions here. Those map property names to fields of the renderer's look; a name without a
 * field makes them return false, which leaves the component idle.
 */
#include "presentation/material_modifiers.h"

#include <cmath>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene_view/mesh_renderer.h"
#include "engine/scene_view/view_fields.h"

namespace hh {

namespace {

engine::ComponentReaderRegistration colorReader("MaterialModifier", [](engine::GameObject& object,
                                                                       const engine::Json& fields,
                                                                       engine::LoadContext& context) {
  MaterialModifier& m = object.AddComponent<MaterialModifier>();
  m.isRandom = context.Bool(object, fields, "isRandom", m.isRandom);
  m.mainColor = engine::ReadColor(context, object, fields, "mainColor", m.mainColor);
});

engine::ComponentReaderRegistration valueReader("MaterialValueModifier", [](engine::GameObject& object,
                                                                            const engine::Json& fields,
                                                                            engine::LoadContext& context) {
  MaterialValueModifier& m = object.AddComponent<MaterialValueModifier>();
  m.targetMaterialSlot = context.Int(object, fields, "targetMaterialSlot", m.targetMaterialSlot);
  m.propertyName = context.String(object, fields, "propertyName", m.propertyName);
  m.valueMin = context.Float(object, fields, "valueMin", m.valueMin);
  m.valueMax = context.Float(object, fields, "valueMax", m.valueMax);
  m.speed = context.Float(object, fields, "speed", m.speed);
  // Update clamps between the two, and std::clamp is undefined when the lower limit is above the
  // upper.
  if (m.valueMax < m.valueMin) context.Error(object, "valueMax", "must not be below valueMin");
});

engine::ComponentReaderRegistration scrollReader("AutoScrollUV", [](engine::GameObject& object,
                                                                    const engine::Json& fields,
                                                                    engine::LoadContext& context) {
  AutoScrollUV& a = object.AddComponent<AutoScrollUV>();
  a.targetMaterialSlot = context.Int(object, fields, "targetMaterialSlot", a.targetMaterialSlot, engine::AtLeast(0));
  a.propertyName = context.String(object, fields, "propertyName", a.propertyName);
  a.scrollSpeed = engine::ReadVec2(context, object, fields, "scrollSpeed", a.scrollSpeed);
  a.offset = engine::ReadVec2(context, object, fields, "offset", a.offset);
});

engine::Vector2* MaterialOffset(engine::SurfaceLook& look, const std::string& name) {
  return name == "_MainTex" ? &look.patternOffset : nullptr;
}

// A float property added here works with both the getter and the setter. Null means the surface
// has no property of that name.
float* MaterialFloat(engine::SurfaceLook& look, const std::string& name) {
  if (name == "_Alpha") return &look.color.w;
  if (name == "_PatternScale") return &look.patternScale;
  return nullptr;
}

}  // namespace

engine::Vector4 ColorFromHsv(float hue, float saturation, float value) {
  // Only the fraction of the hue counts, so 1.25 equals 0.25. Then h is 1.5, and with saturation
  // and value 1, c is 1, x is 0.5 and sector 1 gives (0.5, 1, 0).
  const float h = (hue - std::floor(hue)) * 6;
  const float c = value * saturation;
  const float x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1));
  const float m = value - c;
  // A tiny negative hue can round up to h = 6; the % 6 sends it back to sector 0 instead of past
  // the table.
  const int sector = static_cast<int>(h) % 6;
  const float rgb[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  return {rgb[sector][0] + m, rgb[sector][1] + m, rgb[sector][2] + m, 1};
}

// A slot is the index of a renderer among those on this object, not of a material within one
// renderer. An index out of range, negatives included, gives null.
engine::MeshRenderer* RendererInSlot(engine::GameObject& object, int slot) {
  std::vector<engine::MeshRenderer*> renderers;
  object.GetComponents(renderers);
  return slot >= 0 && static_cast<size_t>(slot) < renderers.size() ? renderers[static_cast<size_t>(slot)] : nullptr;
}

bool GetMaterialFloat(const engine::MeshRenderer& renderer, const std::string& name, float& value) {
  // The cast lets reading share the writable lookup; nothing is changed through it. An unknown
  // name leaves value as it was.
  const float* property = MaterialFloat(const_cast<engine::SurfaceLook&>(renderer.look), name);
  if (property) value = *property;
  return property != nullptr;
}

bool SetMaterialFloat(engine::MeshRenderer& renderer, const std::string& name, float value) {
  float* property = MaterialFloat(renderer.look, name);
  if (property) *property = value;
  return property != nullptr;
}

void MaterialModifier::Awake() {
  engine::MeshRenderer* mesh = gameObject().GetComponent<engine::MeshRenderer>();
  if (!mesh) return;
  // Both colour sources bring an alpha of their own, so the surface's is saved and put back to
  // keep its transparency.
  const float alpha = mesh->look.color.w;
  mesh->look.color = isRandom ? ColorFromHsv(engine::Random::value(), RANDOM_SATURATION, RANDOM_VALUE) : mainColor;
  mesh->look.color.w = alpha;
}

void MaterialValueModifier::Start() {
  // A renderer already set wins over the slot.
  if (!rend) rend = RendererInSlot(gameObject(), targetMaterialSlot);
  engine::MeshRenderer* mesh = rend.Get();
  // The swing starts from the surface's present value. On failure ready_ is false and Update does
  // nothing, so the problem is logged once rather than every frame.
  ready_ = mesh && GetMaterialFloat(*mesh, propertyName, value);
  if (!ready_) {
    engine::Log::Problem("MaterialValueModifier on '" + name() + "': no surface property '" + propertyName +
                         "' in material slot " + std::to_string(targetMaterialSlot));
  }
}

// A ping-pong by a step per frame: past either end the value stops there and turns back.
void MaterialValueModifier::Update() {
  engine::MeshRenderer* mesh = rend.Get();
  if (!ready_ || !mesh) return;
  value += speed;
  // With limits 0 and 1 and speed 0.3, 0.9 becomes 1.2, is cut to 1, and the next step goes to
  // 0.7. Without the clamp, a value starting well outside would turn around every frame and never
  // get in.
  if (value >= valueMax || value <= valueMin) {
    value = std::clamp(value, valueMin, valueMax);
    speed = -speed;
  }
  SetMaterialFloat(*mesh, propertyName, value);
}

bool GetMaterialOffset(const engine::MeshRenderer& renderer, const std::string& name, engine::Vector2& value) {
  const engine::Vector2* property = MaterialOffset(const_cast<engine::SurfaceLook&>(renderer.look), name);
  if (property) value = *property;
  return property != nullptr;
}

bool SetMaterialOffset(engine::MeshRenderer& renderer, const std::string& name, const engine::Vector2& value) {
  engine::Vector2* property = MaterialOffset(renderer.look, name);
  if (property) *property = value;
  return property != nullptr;
}

void AutoScrollUV::Start() {
  if (!rend) rend = RendererInSlot(gameObject(), targetMaterialSlot);
  engine::MeshRenderer* mesh = rend.Get();
  // Replaces offset with the surface's own, so scrolling goes on from there.
  ready_ = mesh && GetMaterialOffset(*mesh, propertyName, offset);
  if (!ready_) {
    engine::Log::Problem("AutoScrollUV on '" + name() + "': no surface offset '" + propertyName +
                         "' in material slot " + std::to_string(targetMaterialSlot));
  }
}

void AutoScrollUV::Update() {
  engine::MeshRenderer* mesh = rend.Get();
  if (!ready_ || !mesh) return;
  // Scaled by frame time, unlike the per-frame step of MaterialValueModifier: a speed of 0.5 moves
  // 0.01 in a 0.02 s frame.
  offset += scrollSpeed * engine::Time::deltaTime();
  SetMaterialOffset(*mesh, propertyName, offset);
}

}  // namespace hh
