#include "render/shaders.h"

namespace render::shaders {

// Lighting and fog shared by every lit surface, pasted into the fragment programs.
#define HH_FOG_GLSL                                                                                  \
  "uniform vec3 uEye;\n"                                                                             \
  "uniform vec3 uFogColor;\n"                                                                        \
  "uniform vec4 uFog; // x: mode (0 off, 1 linear, 2 exp, 3 exp2), y: density, z: start, w: end\n" \
  "vec3 ApplyFog(vec3 color, vec3 world) {\n"                                                        \
  "  float d = distance(world, uEye);\n"                                                             \
  "  float keep = 1.0;\n"                                                                            \
  "  if (uFog.x == 1.0) keep = clamp((uFog.w - d) / max(uFog.w - uFog.z, 0.001), 0.0, 1.0);\n"       \
  "  else if (uFog.x == 2.0) keep = exp(-uFog.y * d);\n"                                             \
  "  else if (uFog.x == 3.0) keep = exp(-pow(uFog.y * d, 2.0));\n"                                   \
  "  return mix(uFogColor, color, keep);\n"                                                          \
  "}\n"

const char* const MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iPatternColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vPatternPosition;
flat out vec4 vColor;
flat out vec4 vPatternColor;
flat out vec4 vParams;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec3 scale = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Rotation times scale: the inverse transpose is the model matrix over the squared scale.
  vNormal = mat3(model) * (aNormal / max(scale * scale, vec3(1e-8)));
  // Patterns live on the surface in its own units, so they stay put on moving things.
  vPatternPosition = aPosition * scale;
  vColor = iColor;
  vPatternColor = iPatternColor;
  vParams = iParams;
  gl_Position = uViewProjection * world;
}
)";

const char* const MESH_FRAGMENT = "#version 330 core\n" HH_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vPatternPosition;
flat in vec4 vColor;
flat in vec4 vPatternColor;
flat in vec4 vParams;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
float ValueNoise(vec3 p) {
  vec3 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x), mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y);
  float b = mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x), mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y);
  return mix(a, b, f.z);
}
float Pattern(vec3 p) {
  int kind = int(vParams.x + 0.5);
  vec3 q = p * vParams.y + 1e-3;
  if (kind == 1) return step(0.5, fract(q.y));
  if (kind == 2) return mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);
  if (kind == 3) return smoothstep(0.3, 0.7, ValueNoise(q));
  return 0.0;
}
void main() {
  vec3 base = mix(vColor.rgb, vPatternColor.rgb, Pattern(vPatternPosition));
  vec3 color = base;
  if (vParams.z < 0.5) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float sun = max(dot(n, -uSunDirection), 0.0);
    // A little sky light from above keeps faces turned from the sun from going flat.
    float sky = 0.75 + 0.25 * n.y;
    color = base * (uAmbient * sky + uSunColor * sun);
  }
  fragColor = vec4(ApplyFog(color, vWorld), vColor.a);
}
)";

const char* const SKY_VERTEX = R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle that covers the screen.
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uEye);
  float up = direction.y;
  vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uBottom, pow(-up, 0.4));
  float sun = max(dot(direction, -uSunDirection), 0.0);
  color += uSunColor * (pow(sun, 400.0) * 1.5 + pow(sun, 12.0) * 0.15);
  fragColor = vec4(color, 1.0);
}
)";

const char* const SPRITE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const SPRITE_FRAGMENT = "#version 330 core\n" HH_FOG_GLSL R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uTextured;
out vec4 fragColor;
void main() {
  vec4 texel = uTextured != 0 ? texture(uTexture, vUv) : vec4(1.0);
  vec4 color = vColor * texel;
  if (color.a < 0.01) discard;
  fragColor = vec4(ApplyFog(color.rgb, vWorld), color.a);
}
)";

const char* const PARTICLE_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec3 vWorld;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
  vWorld = world;
  vCorner = aCorner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const PARTICLE_FRAGMENT = "#version 330 core\n" HH_FOG_GLSL R"(
in vec3 vWorld;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner) * 2.0;  // corners span -0.5..0.5
  float alpha = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (alpha < 0.01) discard;
  fragColor = vec4(ApplyFog(vColor.rgb, vWorld), alpha);
}
)";

const char* const UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const UI_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uKind;  // 0 white, 1 glyph coverage in red, 2 RGBA picture
out vec4 fragColor;
void main() {
  vec4 texel = vec4(1.0);
  if (uKind == 1) texel = vec4(1.0, 1.0, 1.0, texture(uTexture, vUv).r);
  else if (uKind == 2) texel = texture(uTexture, vUv);
  fragColor = vColor * texel;
}
)";

#undef HH_FOG_GLSL

}  // namespace render::shaders
