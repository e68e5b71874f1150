#pragma once
// The navigation mesh of a level. When the level's scene is built (Awake) it bakes the static
// box colliders of its own scene: the tops of walkable boxes become floor, every other solid box
// blocks. The mesh is loaded into the navigation system until the surface is destroyed, which
// happens when its scene is unloaded.

#include <string>

#include "engine/core/component.h"
#include "engine/nav/nav_ids.h"
#include "engine/nav/nav_mesh_builder.h"

namespace engine {

class NavGeometry;

class NavMeshSurface final : public Component {
 public:
  NavMeshBuildSettings settings;
  std::string sourceFile;  // the content file the surface came from, named in problems

  // The baked mesh in the navigation system; null before Awake and after destruction.
  NavMeshId meshId() const { return meshId_; }
  // Bakes anew (replacing this surface's mesh), for levels put together in code after Awake.
  void BuildNavMesh();

  void Awake() override;
  void OnDestroy() override;

 private:
  void CollectGeometry(NavGeometry& geometry) const;
  std::string Where() const;

  NavMeshId meshId_;
};

}  // namespace engine
