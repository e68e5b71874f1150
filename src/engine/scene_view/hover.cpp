#include "engine/scene_view/hover.h"

#include <cmath>

#include "engine/assets/component_registry.h"
#include "engine/assets/json_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

namespace {
ComponentReaderRegistration reader("Hover", [](GameObject& object, const Json& fields, LoadContext& context) {
  Hover& hover = object.AddComponent<Hover>();
  hover.amplitude = context.Float(object, fields, "amplitude", hover.amplitude, Between(0, 10));
  hover.period = context.Float(object, fields, "period", hover.period, Above(0));
  hover.spinSpeed = context.Float(object, fields, "spinSpeed", hover.spinSpeed, Between(-3600, 3600));
});
}  // namespace

void Hover::OnEnable() {
  rest_ = transform().localPosition();
  yaw_ = transform().localEulerAngles().y;
}

void Hover::Update() {
  // The phase follows the game clock, so every hovering thing of a kind moves alike and a
  // replay of a seed looks the same.
  const float now = Time::time();
  const float lift = amplitude * std::sin(now * 2 * glm::pi<float>() / period);
  transform().SetLocalPosition(rest_ + Vector3(0, lift, 0));
  yaw_ = std::fmod(yaw_ + spinSpeed * Time::deltaTime(), 360.0f);
  const Vector3 euler = transform().localEulerAngles();
  transform().SetLocalRotation(Euler(euler.x, yaw_, euler.z));
}

// Put back where it rests, so a pooled object starts from its own pose next time.
void Hover::OnDisable() { transform().SetLocalPosition(rest_); }

}  // namespace engine
