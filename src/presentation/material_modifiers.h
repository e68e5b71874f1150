#pragma once
// Small animators of a shape's surface ("material"): a colour picked when the shape is made, and
// a float property that ping-pongs between two values. A shape's surface is the look of a
// MeshRenderer; `targetMaterialSlot` picks one of the object's renderers (0 the first).
//
// The float properties a surface has, by name: "_Alpha" (its opacity) and "_PatternScale" (how
// many pattern cells it shows per unit). Its one offset property is "_MainTex": where its
// pattern starts, which AutoScrollUV slides along to make belts, water and screens move.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class MeshRenderer;
}

namespace hh {

// A colour of any hue at the given saturation and value (all 0..1).
engine::Vector4 ColorFromHsv(float hue, float saturation, float value);

class MaterialModifier : public engine::Component {
 public:
  static constexpr float RANDOM_SATURATION = 0.25f;
  static constexpr float RANDOM_VALUE = 0.87f;

  bool isRandom = true;
  engine::Vector4 mainColor = ColorFromHsv(0, RANDOM_SATURATION, RANDOM_VALUE);

  void Awake() override;
};

class MaterialValueModifier : public engine::Component {
 public:
  int targetMaterialSlot = 0;
  std::string propertyName = "_MainTex";
  float valueMin = 0;
  float valueMax = 1;
  float speed = 0.1f;  // per frame, not per second
  float value = 0;
  engine::Handle<engine::MeshRenderer> rend;

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};

class AutoScrollUV : public engine::Component {
 public:
  int targetMaterialSlot = 0;
  std::string propertyName = "_MainTex";
  engine::Vector2 scrollSpeed{0};  // pattern cells per second
  engine::Vector2 offset{0};
  engine::Handle<engine::MeshRenderer> rend;

  void Start() override;
  void Update() override;

 private:
  bool ready_ = false;
};

// The float property `name` of a surface; false for a name the surface has no property for.
bool GetMaterialFloat(const engine::MeshRenderer& renderer, const std::string& name, float& value);
bool SetMaterialFloat(engine::MeshRenderer& renderer, const std::string& name, float value);
// The offset property `name` of a surface, likewise.
bool GetMaterialOffset(const engine::MeshRenderer& renderer, const std::string& name, engine::Vector2& value);
bool SetMaterialOffset(engine::MeshRenderer& renderer, const std::string& name, const engine::Vector2& value);
// The object's renderer in `slot`, or null.
engine::MeshRenderer* RendererInSlot(engine::GameObject& object, int slot);

}  // namespace hh
