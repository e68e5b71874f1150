#pragma once
// The agents moving on one navigation mesh (a Detour crowd). Detour reuses an agent's slot as
// soon as it is removed, so every slot carries a generation, and an id made for an earlier
// occupant no longer resolves, as with the engine's object handles.
// Inside the navigation layer only.

#include <DetourCrowd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/nav/nav_ids.h"

namespace engine {

class NavMeshData;
struct NavCorridor;

class NavCrowd {
 public:
  static constexpr int MAX_AGENTS = 256;

  explicit NavCrowd(NavMeshData& mesh);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  bool IsValid() const { return crowd_ != nullptr; }
  // `position` must lie on the mesh; a null id when the crowd is full.
  NavCrowdAgentId Add(const Vector3& position, const NavCrowdAgentSettings& settings);
  void Remove(NavCrowdAgentId id);
  dtCrowdAgent* Get(NavCrowdAgentId id) const;
  void Apply(NavCrowdAgentId id, const NavCrowdAgentSettings& settings);
  // Gives the agent a corridor planned in full (so it starts on the shortest path at once,
  // rather than on the crowd's quick partial plan); the crowd replans only if the mesh changes.
  bool SetPath(NavCrowdAgentId id, uint32_t targetPolygon, const NavCorridor& corridor, NavMeshData& mesh);
  void ResetMoveTarget(NavCrowdAgentId id);
  void Update(float deltaTime);

  static dtCrowdAgentParams ParamsFor(const NavCrowdAgentSettings& settings);

 private:
  struct FreeCrowd {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
  };
  std::unique_ptr<dtCrowd, FreeCrowd> crowd_;
  std::vector<uint32_t> generations_;
};

}  // namespace engine
