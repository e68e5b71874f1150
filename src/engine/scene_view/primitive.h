#pragma once
// The shapes everything in the game is drawn from, and the generated surface patterns. Each
// primitive is a unit shape centred on its origin (box: 1x1x1; sphere: diameter 1; capsule and
// cylinder: height 2, diameter 1; cone: height 1, base diameter 1, apex up; quad: 1x1 facing -z).

namespace engine {

enum class Primitive { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Cone = 4, Quad = 5 };
inline constexpr int PRIMITIVE_COUNT = 6;
inline constexpr const char* PRIMITIVE_NAMES[] = {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Quad"};

// Radius of the sphere around the unit shape, for culling.
inline constexpr float PRIMITIVE_BOUND_RADIUS[] = {0.8661f, 0.5f, 1.0f, 1.1181f, 0.7072f, 0.7072f};

enum class SurfacePattern { None = 0, Stripes = 1, Checker = 2, Noise = 3 };
inline constexpr const char* SURFACE_PATTERN_NAMES[] = {"None", "Stripes", "Checker", "Noise"};

}  // namespace engine
