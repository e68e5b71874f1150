/*
 * Each builder creates a game object in the given engine, sets its layer and pose, adds one
 * collider and returns a reference to it; the object is reached through gameObject(). No builder
 * adds a Rigidbody, so a collider is static until the test gives it one.
 */
#pragma once
// Small builders shared by the physics tests.

#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

using namespace engine;

// `size` is the full edge length, not half: a box of size 2 at the origin spans -1 to 1 on each
// axis before rotation.
inline BoxCollider& Box(Engine& engine, const Vector3& position, const Vector3& size, int layer = Layers::Default,
                        const Quaternion& rotation = IdentityRotation(), const std::string& name = "Box") {
  GameObject& o = engine.CreateGameObject(name);
  o.SetLayer(layer);
  o.transform().SetPositionAndRotation(position, rotation);
  auto& box = o.AddComponent<BoxCollider>();
  box.SetSize(size);
  return box;
}

// `radius` is in world units, since the object's scale is left alone.
inline SphereCollider& Sphere(Engine& engine, const Vector3& position, float radius, int layer = Layers::Default,
                              const std::string& name = "Sphere") {
  GameObject& o = engine.CreateGameObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition(position);
  auto& sphere = o.AddComponent<SphereCollider>();
  sphere.SetRadius(radius);
  return sphere;
}

// A capsule along y through `position`, `height` tall including its caps.
inline CapsuleCollider& Capsule(Engine& engine, const Vector3& position, float radius, float height,
                                int layer = Layers::Default, const std::string& name = "Capsule") {
  GameObject& o = engine.CreateGameObject(name);
  o.SetLayer(layer);
  o.transform().SetPosition(position);
  auto& capsule = o.AddComponent<CapsuleCollider>();
  capsule.SetRadius(radius);
  capsule.SetHeight(height);
  return capsule;
}

// A walkable floor whose top is at y = 0.
inline BoxCollider& Floor(Engine& engine, float halfSize = 50) {
  // One unit thick and centred at -0.5, which puts the top at 0. The default halfSize of 50 gives
  // a floor 100 units on a side.
  BoxCollider& floor = Box(engine, {0, -0.5f, 0}, {2 * halfSize, 1, 2 * halfSize}, Layers::Default, IdentityRotation(), "Floor");
  floor.SetWalkable(true);
  return floor;
}

}  // namespace physics_test
