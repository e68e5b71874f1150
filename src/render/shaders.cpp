/*
 * Holds the GLSL text of the renderer's programs as constant strings, with the fog function and
 * the instance inputs spliced in by macros so the programs that use them agree. World-space vertex
 * stages pass vWorld on, and the fragment stages that include the fog code blend their finished
 * colour towards uFogColor by distance from uEye. The outputs of a vertex stage must match by name
 * and type the inputs of the fragment stage linked with it, and attribute locations must match the
 * vertex arrays set up for drawing. GLSL wants the version directive before any other code, so it
 * opens each string, ahead of any spliced text.
 */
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

// The instanced inputs of every program that draws the primitives: the unit shape's vertex
// and, per instance, its model matrix in four columns.
#define HH_INSTANCE_INPUTS_GLSL                  \
  "layout(location = 0) in vec3 aPosition;\n"  \
  "layout(location = 1) in vec3 aNormal;\n"    \
  "layout(location = 2) in vec4 iModel0;\n"    \
  "layout(location = 3) in vec4 iModel1;\n"    \
  "layout(location = 4) in vec4 iModel2;\n"    \
  "layout(location = 5) in vec4 iModel3;\n"    \
  "mat4 InstanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }\n"

// The column lengths of the model matrix recover the scale, which holds only for rotation times
// scale, without shear. An x scale of 2 turns the normal (1,0,0) into a vector of length 0.5 along
// the rotated axis, so fragment stages must normalise it; the 1e-8 floor avoids dividing by zero
// on a flattened axis. vSmall is 1 up to a largest side of 1.0, 0.5 at 1.3 and 0 from 1.6. The
// flat outputs are the same over a whole instance and need no interpolation.
const char* const MESH_VERTEX = "#version 330 core\n" HH_INSTANCE_INPUTS_GLSL R"(
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iPatternColor;
layout(location = 8) in vec4 iParams;
layout(location = 9) in vec4 iPatternOffset;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vPatternPosition;
flat out vec3 vPatternOffset;
flat out vec4 vColor;
flat out vec4 vPatternColor;
flat out vec4 vParams;
flat out float vSmall;
void main() {
  mat4 model = InstanceModel();
  vec3 scale = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
  // Parts of characters and small props are under a unit or so; walls and floors are not.
  vSmall = 1.0 - smoothstep(1.0, 1.6, max(scale.x, max(scale.y, scale.z)));
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // Rotation times scale: the inverse transpose is the model matrix over the squared scale.
  vNormal = mat3(model) * (aNormal / max(scale * scale, vec3(1e-8)));
  // Patterns live on the surface in its own units, so they stay put on moving things.
  vPatternPosition = aPosition * scale;
  // A scrolling surface slides its cells: x along the width, y along the height and depth.
  vPatternOffset = iPatternOffset.xyy;
  vColor = iColor;
  vPatternColor = iPatternColor;
  vParams = iParams;
  gl_Position = uViewProjection * world;
}
)";

// Mixes the base and pattern colours, lights the result, then fogs it; vParams.z of 0.5 or more
// skips the lighting. vParams.x picks the pattern and y sets its cells per unit: in the checker, q
// of (1.2, 0.5, 2.7) gives 1+0+2, odd, so the pattern colour. The 1e-3 shift keeps faces lying on
// a cell border from flickering between cells. The shadow matrix must be the one the depth picture
// was drawn with. If 3 of 9 taps are lit at strength 0.6, SunReach gives 0.6. Faces turned from
// the sun skip the taps.
const char* const MESH_FRAGMENT = "#version 330 core\n" HH_FOG_GLSL R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vPatternPosition;
flat in vec3 vPatternOffset;
flat in vec4 vColor;
flat in vec4 vPatternColor;
flat in vec4 vParams;
flat in float vSmall;
uniform vec3 uSunDirection;  // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProjection;
uniform float uShadowStrength;  // 0: no shadows
uniform vec3 uRimColor;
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
  vec3 q = p * vParams.y + vPatternOffset + 1e-3;
  if (kind == 1) return step(0.5, fract(q.y));
  if (kind == 2) return mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);
  if (kind == 3) return smoothstep(0.3, 0.7, ValueNoise(q));
  return 0.0;
}
// How much of the sun reaches this point: nine taps of the sun's depth picture, nudged off the
// surface along its normal so a surface never shadows itself.
float SunReach(vec3 n) {
  if (uShadowStrength <= 0.0) return 1.0;
  vec4 p = uLightViewProjection * vec4(vWorld + n * 0.05, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.z >= 1.0) return 1.0;
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) lit += texture(uShadowMap, vec3(q.xy + vec2(x, y) * texel * 1.5, q.z));
  return mix(1.0, lit / 9.0, uShadowStrength);
}
void main() {
  vec3 base = mix(vColor.rgb, vPatternColor.rgb, Pattern(vPatternPosition));
  vec3 color = base;
  if (vParams.z < 0.5) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float sun = max(dot(n, -uSunDirection), 0.0);
    if (sun > 0.0) sun *= SunReach(n);
    // A little sky light from above keeps faces turned from the sun from going flat.
    float sky = 0.75 + 0.25 * n.y;
    color = base * (uAmbient * sky + uSunColor * sun);
    // A light rim round characters and small things, so their outline reads against a wall of
    // their own colour, by day or by night.
    float facing = max(dot(n, normalize(uEye - vWorld)), 0.0);
    color += uRimColor * vSmall * pow(1.0 - facing, 3.0);
  }
  fragColor = vec4(ApplyFog(color, vWorld), vColor.a);
}
)";

// The dark outline of characters and small things: their back faces pushed out along the
// normals by a width that grows with distance, so the line stays about as thick on screen.
const char* const OUTLINE_VERTEX = "#version 330 core\n" HH_INSTANCE_INPUTS_GLSL R"(
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uWidth;  // world units per unit of distance
out vec3 vWorld;
void main() {
  mat4 model = InstanceModel();
  vec3 scale = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(model) * (aNormal / max(scale * scale, vec3(1e-8))));
  world.xyz += n * uWidth * distance(world.xyz, uEye);
  vWorld = world.xyz;
  gl_Position = uViewProjection * world;
}
)";

// Fogging the line like the surfaces keeps it from standing out dark on a distant, faded figure.
// In linear fog from 10 to 50, a point 30 away keeps half its own colour; the 0.001 floor in that
// division covers an end equal to the start.
const char* const OUTLINE_FRAGMENT = "#version 330 core\n" HH_FOG_GLSL R"(
in vec3 vWorld;
uniform vec3 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(ApplyFog(uColor, vWorld), 1.0); }
)";

// Characters behind walls: flat in their side's colour, brighter towards their edges.
const char* const SEE_THROUGH_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uEye;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  float edge = 1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0);
  fragColor = vec4(uTint.rgb * (0.7 + 0.6 * edge), uTint.a * (0.55 + 0.45 * edge));
}
)";

// Only depth: the sun's picture of what casts shadows.
const char* const SHADOW_VERTEX = "#version 330 core\n" HH_INSTANCE_INPUTS_GLSL R"(
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * InstanceModel() * vec4(aPosition, 1.0); }
)";

// The rasteriser writes depth without help, and the target has no colour attachment, so main has
// nothing to output.
const char* const SHADOW_FRAGMENT = R"(#version 330 core
void main() {}
)";

// The corners come from gl_VertexID alone, so the draw needs three vertices but no attributes:
// (-1,-1), (3,-1) and (-1,3), whose long edge passes through the screen corner (1,1). Depth lands
// exactly on the far plane, so against a buffer cleared to 1 a GL_LESS test would reject the sky,
// while GL_LEQUAL lets it through wherever nothing was drawn.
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
uniform float uStars;
out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
// A star in some cells of a grid over the sky, at a random spot of its cell.
float Star(vec3 direction) {
  vec3 cell = floor(direction * 140.0);
  if (Hash(cell) < 0.985) return 0.0;
  vec3 spot = cell + vec3(Hash(cell + 1.0), Hash(cell + 2.0), Hash(cell + 3.0));
  float d = length(direction * 140.0 - spot);
  return (0.4 + 0.6 * Hash(cell + 4.0)) * (1.0 - smoothstep(0.05, 0.35, d));
}
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - uEye);
  float up = direction.y;
  vec3 color = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uBottom, pow(-up, 0.4));
  float sun = max(dot(direction, -uSunDirection), 0.0);
  color += uSunColor * (pow(sun, 400.0) * 1.5 + pow(sun, 12.0) * 0.15);
  if (uStars > 0.0 && up > 0.02) color += vec3(0.9, 0.93, 1.0) * Star(direction) * uStars * smoothstep(0.02, 0.25, up);
  fragColor = vec4(color, 1.0);
}
)";

// There is no model matrix: the vertices are already in world space, so the position also serves
// directly as the fog's world point.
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

// With uTextured at 0 the vertex colour is used alone, so untextured lines and textured billboards
// share one program. Discarding nearly clear pixels keeps the empty parts of a picture from
// writing depth. Fog changes only the colour, so transparency stays as given.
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

// Builds a camera-facing square for each instance. Corners span -0.5 to 0.5, so iPositionSize.w is
// the full side: corner (0.5, 0.5) at size 2 moves one unit right and one unit up. That holds only
// if uCameraRight and uCameraUp have unit length.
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

// Cuts the square to a soft disc. r is 1 at the middle of an edge and about 1.41 at a corner, so
// corners vanish; at r 0.8 the fade is halfway and half the alpha is left.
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

// Maps pixels straight to clip space: on an 800 by 600 screen, (0,0) goes to (-1,-1), (400,300) to
// the centre and (800,600) to (1,1). Y is not flipped here, so 0 is the bottom edge in clip space.
// Neither part of uScreen may be zero.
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

// Glyph coverage becomes alpha over white, so the vertex colour alone sets the text's colour:
// coverage 0.5 with vertex alpha 0.8 gives 0.4. Kinds other than 1 and 2 draw the plain vertex
// colour.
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
#undef HH_INSTANCE_INPUTS_GLSL

}  // namespace render::shaders
