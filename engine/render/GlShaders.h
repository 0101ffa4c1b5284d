/*
 * Supplies the source text for five vertex and fragment pairs: scene, shadow, sky, UI and resolve.
 * Within a pair, each fragment input matches a vertex output by name and type, so the two strings
 * must be changed together. The scene and shadow vertex stages read position and model matrix from
 * the same attribute locations, which lets both passes place a mesh identically. The sky and
 * resolve stages read no attributes and derive their corners from gl_VertexID, so they need a draw
 * of three vertices. WithDefine turns one source into a variant before it is compiled, as
 * CUT_HOLES does for the scene fragment stage.
 */
#pragma once
// GLSL ES 3.00 sources of the GL renderer's programs. Scene meshes are drawn instanced: each
// instance brings its model matrix in attributes 4..7, its material's colour in 8 and texture
// scale and offset in 9.
#include <cstring>
#include <string>

namespace sky::shaders {

// `source` with `#define name` after its version line.
inline std::string WithDefine(const char* source, const char* name) {
  const char* line = std::strchr(source, '\n');
  // GLSL requires the version directive to come first, so the split falls just after its newline.
  // For "#version 300 es\n..." the newline is at index 15 and head is 16. With no newline the
  // whole text counts as the head and the remainder is empty.
  const std::size_t head = line ? std::size_t(line - source) + 1 : std::strlen(source);
  return std::string(source, head) + "#define " + name + "\n" + (source + head);
}

// The inverse transpose keeps normals perpendicular under uneven scale, but it needs an invertible
// model matrix, so no axis may be scaled to zero. The normal's length is not kept, hence the
// normalize here and again per fragment. Texture scale applies before offset: uv (0.25, 0.5) with
// scale 2 and offset (0.5, 0) gives (1, 1). The shadow offset of 0.06 is in world units, because
// it is added before uShadowMatrix.
inline const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;           // the material's colour
layout(location = 9) in vec4 aUvScaleOffset;  // its texture scale and offset
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUv = aUv * aUvScaleOffset.xy + aUvScaleOffset.zw;
  vColor = aColor * aTint;
  // Pushed off the surface a little, so a face does not shadow itself.
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.06, 1.0);
})";

inline const char* kSceneFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform float uAlphaCut;  // with CUT_HOLES: texels below this alpha are holes (decals)
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamera;
uniform float uSpecular;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end; end <= start: no fog
out vec4 outColor;

float Lit() {
  if (uShadowStrength <= 0.0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four filtered taps half a texel and a half apart: each compares and blends four texels,
  // so the edge is soft over about three texels.
  float sum = 0.0;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      sum += texture(uShadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * 1.5 * uShadowTexel, p.z));
  return sum * 0.25;
}

void main() {
  vec4 base = vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#ifdef CUT_HOLES
  // Only where a draw needs it: a program that may discard has its depth tested after shading.
  if (base.a < uAlphaCut) discard;
#endif
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  if (dot(n, toEye) < 0.0) n = -n;  // the inside of a dome or the back of a plane
  vec3 toLight = -uLightDirection;
  float facing = dot(n, toLight);
  float lit = facing > 0.0 ? Lit() : 1.0;
  float diffuse = max(facing, 0.0) * lit;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  ambient *= mix(1.0, 1.0 - uShadowStrength * 0.35, 1.0 - lit);
  vec3 colour = base.rgb * (ambient + uLightColor * diffuse);
  if (uSpecular > 0.0) {
    float highlight = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 40.0);
    colour += uLightColor * highlight * uSpecular * lit;
  }
  if (uFog.y > uFog.x) {
    float f = clamp((distance(vWorld, uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    colour = mix(colour, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  outColor = vec4(colour, base.a);
})";

// The matrix columns stay at locations 4..7 as in the scene stage; colour and texture placement
// are not needed for depth and are not read.
inline const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) *
                vec4(aPosition, 1.0);
})";

// The body is empty because the pass needs only the depth that rasterization writes; there is no
// colour output.
inline const char* kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {})";

// A triangle over the whole screen, coloured by the direction each pixel looks.
inline const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec3 vFar;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vFar = far.xyz / far.w;
  gl_Position = vec4(p, 1.0, 1.0);
})";

// Directions below the horizon clamp to up = 0 and take the plain horizon colour. The disc's rim
// is blended over a quarter of 1 - uSunCos on each side: 0.996 gives a blend from 0.995 to 0.997.
// uSunCos must stay below 1, as smoothstep is undefined when its edges meet, and uToSun must have
// unit length.
inline const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vFar;
uniform vec3 uCamera;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunColor;
uniform vec3 uToSun;
uniform float uSunCos;  // cosine of the disc's angular radius
out vec4 outColor;
void main() {
  vec3 d = normalize(vFar - uCamera);
  float up = clamp(d.y, 0.0, 1.0);
  vec3 colour = mix(uHorizon, uZenith, pow(up, 0.6));
  float toSun = dot(d, uToSun);
  colour += uSunColor * pow(max(toSun, 0.0), 48.0) * 0.35;
  float edge = (1.0 - uSunCos) * 0.25;
  colour = mix(colour, uSunColor * 1.1, smoothstep(uSunCos - edge, uSunCos + edge, toSun));
  outColor = vec4(colour, 1.0);
})";

// Positions have their origin at the top left with y downwards, in the units of uScreen. On a 540
// by 960 screen, (270, 240) becomes (0, 0.5) in clip space.
inline const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

// Unlike the scene stage, this one samples v as given, without flipping it.
inline const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor; })";

// The multisampled frame averaged sample by sample into a plain one. GLSL ES 3.10, for its
// multisampled textures; without them the renderer resolves by a framebuffer blit instead.
inline const char* kResolveVertex = R"(#version 310 es
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
})";

// gl_FragCoord lies at pixel centres, so 10.5 truncates to texel 10; source and target must
// therefore line up pixel for pixel. uSamples must be at least 1 because it is the divisor, and no
// more than the texture's sample count.
inline const char* kResolveFragment = R"(#version 310 es
precision highp float;
precision highp sampler2DMS;
uniform sampler2DMS uFrame;
uniform int uSamples;
out vec4 outColor;
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  vec4 sum = vec4(0.0);
  for (int i = 0; i < uSamples; ++i) sum += texelFetch(uFrame, p, i);
  outColor = sum / float(uSamples);
})";

}  // namespace sky::shaders
