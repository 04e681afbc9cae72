// GLSL of the renderer, written in the OpenGL ES 3.0 subset so one source
// serves desktop GL 3.3 core and GLES 3.0; the renderer puts the version line
// (and the ES precision lines) in front.
#pragma once

namespace rr::gfx::shaders {

// Meshes, drawn instanced: each instance brings its model matrix, the
// matrix of its normals and its colour (attributes 4-7, 8-10 and 11), so one
// draw shows every item of a mesh that looks alike.
//
// The lit shader is built in variants (the renderer puts the #define lines
// in front): SPOTS, 0 for items no spot light reaches, else the scene's
// spot slots (the uniforms hold the frame's spots in order, a slot of a light
// not shown is black); SHADOWS, whether
// the sun's shadow map is read (for items where a caster's shadow can
// fall); TEXTURED, a texture over the colour; UNLIT,
// the colour as it is. A software renderer runs every branch of a shader
// whatever a uniform says, so what a draw does not need is left out of its
// program instead of switched off by a uniform.
inline const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMat;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
uniform mat4 uShadowVP;  // world to the shadow map's texels (x, y) and the depth to compare (z)
uniform float uShadowNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec3 vShadow;
flat out vec4 vColor;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vec3 n = normalize(iNormalMat * aNormal);
  vWorld = w.xyz;
  vNormal = n;
  vUV = aUV;
  vShadow = (uShadowVP * vec4(w.xyz + n * uShadowNormalBias, 1.0)).xyz;
  vColor = iColor;
  gl_Position = uViewProj * w;
}
)";

// Cartoon two-tone sun light with a shadow map, a sky/ground ambient, spot
// lights, a small highlight and a rim light.
inline const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec3 vShadow;
flat in vec4 vColor;
#ifdef TEXTURED
uniform sampler2D uTex;
#endif
#if SHADOWS
uniform sampler2DShadow uShadowMap;
uniform float uShadowSize;   // texels across
uniform float uShadowTexel;  // 1 / uShadowSize
#endif
uniform vec3 uSunL;  // towards the sun, of length 1
uniform vec3 uSunColor;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uCamPos;
#if SPOTS > 0
uniform vec3 uSpotPos[SPOTS];
uniform vec3 uSpotDir[SPOTS];
uniform vec3 uSpotColor[SPOTS];
// The cone's smoothstep from the outer to the inner edge as a scale and an
// offset of the cosine to the light (negated), and 1 / range.
uniform vec3 uSpotParams[SPOTS];
#endif
layout(location = 0) out vec4 fragColor;

#if SHADOWS
// A 3 x 3 grid of bilinear shadow taps a texel apart, read as four bilinear
// taps: the grid weighs the 4 x 4 texels around the point (1 - f, 1, 1, f)
// along each axis (f the point's place between texel centres), and each
// pair of texels is one bilinear tap placed where its two weights fall.
// vShadow holds the point in texels from the first texel's centre and the
// depth to compare, its bias taken off.
float shadowAt() {
  vec3 t = vShadow;
  if (t.x < -0.5 || t.x > uShadowSize - 0.5 || t.y < -0.5 || t.y > uShadowSize - 0.5 || t.z > 0.9992) return 1.0;
  vec2 i = floor(t.xy);
  vec2 f = t.xy - i;
  vec2 wa = 2.0 - f;
  vec2 wb = 1.0 + f;
  vec2 a = (i - 0.5 + 1.0 / wa) * uShadowTexel;
  vec2 b = (i + 1.5 + f / wb) * uShadowTexel;
  float z = t.z;
  float s = wa.x * wa.y * texture(uShadowMap, vec3(a.x, a.y, z)) + wb.x * wa.y * texture(uShadowMap, vec3(b.x, a.y, z)) +
            wa.x * wb.y * texture(uShadowMap, vec3(a.x, b.y, z)) + wb.x * wb.y * texture(uShadowMap, vec3(b.x, b.y, z));
  return s / 9.0;
}
#endif

void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uTex, vUV);
#endif
#ifdef UNLIT
  fragColor = base;
#else
  vec3 N = normalize(vNormal);
  if (!gl_FrontFacing) N = -N;
  vec3 L = uSunL;
  vec3 V = normalize(uCamPos - vWorld);
  float ndl = dot(N, L);
#if SHADOWS
  float sh = shadowAt();
#else
  float sh = 1.0;
#endif
  float band = smoothstep(-0.02, 0.10, ndl);
  float diffuse = mix(band, clamp(ndl, 0.0, 1.0), 0.35) * sh;
  vec3 light = mix(uGroundAmb, uSkyAmb, N.y * 0.5 + 0.5) + uSunColor * diffuse;
#if SPOTS > 0
  for (int i = 0; i < SPOTS; ++i) {
    vec3 d = uSpotPos[i] - vWorld;
    float dd = max(dot(d, d), 1e-8);
    float r = inversesqrt(dd);
    vec3 l = d * r;
    float c = clamp(dot(l, uSpotDir[i]) * uSpotParams[i].x + uSpotParams[i].y, 0.0, 1.0);
    float att = clamp(1.0 - dd * r * uSpotParams[i].z, 0.0, 1.0);
    float nd = smoothstep(-0.05, 0.2, dot(N, l));
    light += uSpotColor[i] * (c * c * (3.0 - 2.0 * c) * att * att * (0.3 + 0.7 * nd));
  }
#endif
  vec3 H = normalize(L + V);
  float highlight = smoothstep(0.93, 0.96, dot(N, H)) * 0.25 * sh;
  float edge = 1.0 - max(dot(N, V), 0.0);
  float rim = edge * edge * edge * 0.3;
  vec3 col = base.rgb * light + uSunColor * highlight + rim * mix(base.rgb, vec3(1.0), 0.6);
  fragColor = vec4(col, base.a);
#endif
}
)";

// Depth only, from the sun.
inline const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * iModel * vec4(aPos, 1.0); }
)";
inline const char* kShadowFs = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Cartoon outline: back faces pushed out a fixed number of pixels, in a dark
// shade of the item's colour.
inline const char* kOutlineVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aOutline;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMat;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uThickness;
flat out vec4 vColor;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vec3 n = normalize(iNormalMat * aOutline);
  vec4 c = uViewProj * w;
  vec4 c2 = uViewProj * vec4(w.xyz + n * 0.05, 1.0);
  if (c.w > 0.0 && c2.w > 0.0) {
    vec2 d = (c2.xy / c2.w - c.xy / c.w) * uViewport;
    float len = length(d);
    if (len > 1e-6) c.xy += (d / len) * (uThickness * 2.0 / uViewport) * c.w;
  }
  vColor = vec4(iColor.rgb * 0.22, 1.0);
  gl_Position = c;
}
)";
inline const char* kOutlineFs = R"(
flat in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Particles: camera-facing quads with a shape drawn in the fragment shader;
// premultiplied alpha, `aExtra.y` = 1 makes a particle add light.
inline const char* kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aExtra;  // shape, additive
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
out vec2 vExtra;
void main() {
  vUV = aUV;
  vColor = aColor;
  vExtra = aExtra;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
inline const char* kParticleFs = R"(
in vec2 vUV;
in vec4 vColor;
in vec2 vExtra;
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 p = vUV * 2.0 - 1.0;
  float r = length(p);
  float a;
  vec3 col = vColor.rgb;
  int shape = int(vExtra.x + 0.5);
  if (shape == 1) {
    float ang = atan(p.y, p.x);
    float star = mix(0.42, 1.0, pow(0.5 + 0.5 * cos(5.0 * ang), 2.0));
    a = smoothstep(star, star - 0.1, r);
    col = mix(col * vec3(0.75, 0.45, 0.1), col, smoothstep(star - 0.08, star - 0.3, r));
  } else if (shape == 2) {
    vec2 q = abs(p);
    a = smoothstep(1.0, 0.85, max(q.x, q.y));
  } else if (shape == 3) {
    a = smoothstep(1.0, 0.2, abs(p.y)) * smoothstep(1.0, 0.5, abs(p.x));
  } else {
    a = smoothstep(1.0, 0.7, r);
    col *= 1.0 - 0.35 * smoothstep(0.2, 1.0, r);
  }
  a *= vColor.a;
  fragColor = vec4(col * a, a * (1.0 - vExtra.y));
}
)";

// Spot light beams: soft additive cones, fading out along their length.
// uReach: the share of the beam's length the drawn cone covers (its far
// end, where the beam adds nothing, is left out).
inline const char* kBeamVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uReach;
out float vAlong;
void main() {
  vAlong = aUV.y * uReach;
  gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";
inline const char* kBeamFs = R"(
in float vAlong;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float fade = 1.0 - vAlong;
  float a = uColor.a * fade * sqrt(fade) * smoothstep(0.0, 0.08, vAlong);  // (1 - along)^1.5
  fragColor = vec4(uColor.rgb * a, 0.0);
}
)";

// A vertical sky gradient behind everything: drawn on the far plane after
// the opaque meshes, so it is shaded only where none of them is. Built in
// two variants: the gradient alone, and with GROUND defined a ground colour
// below the horizon (the view's direction through the pixel going down),
// darker nearer the camera's feet; a software renderer pays for both sides
// of a branch, so a view without a ground does not.
inline const char* kSkyVs = R"(
layout(location = 0) in vec2 aPos;
uniform vec3 uDirX;  // the view's right, up and forward, scaled to the screen's edges
uniform vec3 uDirY;
uniform vec3 uDirZ;
out float vY;
#ifdef GROUND
out vec3 vDir;
#endif
void main() {
  vY = aPos.y * 0.5 + 0.5;
#ifdef GROUND
  vDir = uDirZ + uDirX * aPos.x + uDirY * aPos.y;
#endif
  gl_Position = vec4(aPos, 1.0, 1.0);
}
)";
inline const char* kSkyFs = R"(
in float vY;
#ifdef GROUND
in vec3 vDir;
uniform vec3 uGround;
#endif
uniform vec3 uTop;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 sky = mix(uBottom, uTop, vY);
#ifdef GROUND
  float down = clamp(-vDir.y / length(vDir) * 4.0, 0.0, 1.0);
  fragColor = vec4(vDir.y < 0.0 ? uGround * mix(1.0, 0.8, down) : sky, 1.0);
#else
  fragColor = vec4(sky, 1.0);
#endif
}
)";

// The UI: rectangles (optionally rounded) in one program, and in the
// TEXTURED one (for the draws that hold any) text from the glyph atlas and
// textured rectangles showing render targets, from the one texture each
// draw binds. Premultiplied alpha. Apart, a rectangle's pixels do not read a
// texture for nothing: a software renderer runs every branch of a shader.
inline const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;  // half width, half height, corner radius, mode
uniform mat4 uProj;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
  vUV = aUV;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";
inline const char* kUiFs = R"(
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
#ifdef TEXTURED
uniform sampler2D uTex;  // the glyph atlas (mode 1) or a picture (mode 2)
#endif
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = vColor;
#ifdef TEXTURED
  vec4 t = texture(uTex, vUV);
  if (int(vShape.w + 0.5) == 1) c.a *= t.r;
  else c *= vec4(t.rgb, 1.0);
#endif
  float radius = vShape.z;
  if (radius > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float w = max(fwidth(d), 1e-3);
    c.a *= clamp(0.5 - d / w, 0.0, 1.0);
  }
  fragColor = vec4(c.rgb * c.a, c.a);
}
)";

}  // namespace rr::gfx::shaders
