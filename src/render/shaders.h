#pragma once
// GLSL 3.30 sources of the renderer's programs.

namespace render::shaders {

extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const OUTLINE_VERTEX;     // with MESH's instance layout
extern const char* const OUTLINE_FRAGMENT;
extern const char* const SEE_THROUGH_FRAGMENT;  // after MESH_VERTEX
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const SPRITE_VERTEX;    // billboards and line strips: world-space vertices
extern const char* const SPRITE_FRAGMENT;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

}  // namespace render::shaders
