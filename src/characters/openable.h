#pragma once
// Scenery that a character opens by looking at it from close by (doors). The component that
// opens implements Open with the ray hit that found it.

namespace engine {
struct RaycastHit;
}

namespace hh {

class IOpenable {
 public:
  virtual ~IOpenable() = default;
  virtual void Open(const engine::RaycastHit& hit) = 0;
};

}  // namespace hh
