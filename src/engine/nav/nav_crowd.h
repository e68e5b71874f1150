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

namespace engine {

class NavMeshData;

struct NavCrowdAgentId {
  int index = -1;
  uint32_t generation = 0;

  bool IsNull() const { return index < 0; }
  friend bool operator==(NavCrowdAgentId, NavCrowdAgentId) = default;
};

// What a crowd agent moves with; obstacle avoidance and separation stay off.
struct NavCrowdAgentSettings {
  float radius = 0.5f;
  float height = 2.0f;
  float maxSpeed = 3.5f;
  float acceleration = 8.0f;
};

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
  bool RequestMoveTarget(NavCrowdAgentId id, uint32_t polygon, const Vector3& target);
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
