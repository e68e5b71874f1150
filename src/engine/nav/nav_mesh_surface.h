#pragma once
// The navigation mesh of a level. It bakes the static box colliders of its own scene: the tops
// of walkable boxes become floor, every other solid box blocks. Read from a level file, it bakes
// once the file's objects all exist, and a level whose mesh cannot be baked or comes out empty
// fails to load with an error naming the file and the surface. Made in code, it bakes in Awake.
// The mesh is loaded into the navigation system from Awake until the surface is destroyed, which
// happens when its scene is unloaded.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/nav/nav_ids.h"
#include "engine/nav/nav_mesh_builder.h"

namespace engine {

class LoadContext;
class NavGeometry;
class NavMeshData;

class NavMeshSurface final : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;

  NavMeshBuildSettings settings;
  std::string sourceFile;  // the content file the surface came from, named in problems

  // The baked mesh in the navigation system; null before Awake and after destruction.
  NavMeshId meshId() const { return meshId_; }
  // Bakes anew (replacing this surface's mesh), for levels put together in code after Awake.
  void BuildNavMesh();
  // Adds the static boxes of the surface's scene to `geometry`, as the bake sees them.
  void CollectGeometry(NavGeometry& geometry) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend struct NavMeshSurfaceLoading;

  // The mesh of the scene's boxes; null with `problem` set when it cannot be baked, and a mesh
  // with `problem` set when it is empty.
  std::unique_ptr<NavMeshData> Bake(std::string& problem) const;
  // Bakes while the level file is read, reporting a failed or empty bake to `context`.
  void BakeWhileLoading(LoadContext& context);
  std::string Where() const;

  std::unique_ptr<NavMeshData> loaded_;  // baked while loading, handed to the system in Awake
  bool bakePending_ = false;             // read from a file whose objects are not all built yet
  bool awake_ = false;
  NavMeshId meshId_;
};

}  // namespace engine
