// GLSL of the renderer, written in the OpenGL ES 3.0 subset so one source
// serves desktop GL 3.3 core and GLES 3.0; the renderer puts the version line
// (and the ES precision lines) in front.
#pragma once

namespace rr::gfx::shaders {

// Lit meshes: cartoon two-tone sun light with a shadow map, a sky/ground
// ambient, spot lights, a small highlight and a rim light.
inline const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform float uShadowNormalBias;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vShadow;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aNormal);
  vWorld = w.xyz;
  vNormal = n;
  vUV = aUV;
  vShadow = uLightVP * vec4(w.xyz + n * uShadowNormalBias, 1.0);
  gl_Position = uViewProj * w;
}
)";

inline const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vShadow;
uniform vec4 uColor;
uniform int uUnlit;
uniform int uUseTex;
uniform sampler2D uTex;
uniform int uShadowOn;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uCamPos;
#define MAX_SPOTS 8
uniform int uSpotCount;
uniform vec3 uSpotPos[MAX_SPOTS];
uniform vec3 uSpotDir[MAX_SPOTS];
uniform vec3 uSpotColor[MAX_SPOTS];
uniform vec3 uSpotParams[MAX_SPOTS];  // cos outer, cos inner, range
layout(location = 0) out vec4 fragColor;

float shadowAt() {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float s = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - 0.0008));
  return s / 9.0;
}

void main() {
  vec4 base = uColor;
  if (uUseTex == 1) base *= texture(uTex, vUV);
  if (uUnlit == 1) {
    fragColor = base;
    return;
  }
  vec3 N = normalize(vNormal);
  if (!gl_FrontFacing) N = -N;
  vec3 L = -normalize(uSunDir);
  vec3 V = normalize(uCamPos - vWorld);
  float ndl = dot(N, L);
  float sh = shadowAt();
  float band = smoothstep(-0.02, 0.10, ndl);
  float diffuse = mix(band, clamp(ndl, 0.0, 1.0), 0.35) * sh;
  vec3 light = mix(uGroundAmb, uSkyAmb, N.y * 0.5 + 0.5) + uSunColor * diffuse;
  for (int i = 0; i < uSpotCount; ++i) {
    vec3 d = uSpotPos[i] - vWorld;
    float dist = max(length(d), 1e-4);
    vec3 l = d / dist;
    float cone = smoothstep(uSpotParams[i].x, uSpotParams[i].y, dot(-l, uSpotDir[i]));
    float att = clamp(1.0 - dist / uSpotParams[i].z, 0.0, 1.0);
    float nd = smoothstep(-0.05, 0.2, dot(N, l));
    light += uSpotColor[i] * cone * att * att * (0.3 + 0.7 * nd);
  }
  vec3 H = normalize(L + V);
  float highlight = smoothstep(0.93, 0.96, dot(N, H)) * 0.25 * sh;
  float rim = pow(1.0 - max(dot(N, V), 0.0), 3.0) * 0.3;
  vec3 col = base.rgb * light + uSunColor * highlight + rim * mix(base.rgb, vec3(1.0), 0.6);
  fragColor = vec4(col, base.a);
}
)";

// Depth only, from the sun.
inline const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightVP;
void main() { gl_Position = uLightVP * uModel * vec4(aPos, 1.0); }
)";
inline const char* kShadowFs = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Cartoon outline: back faces pushed out a fixed number of pixels.
inline const char* kOutlineVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec3 aOutline;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec2 uViewport;
uniform float uThickness;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(uNormalMat * aOutline);
  vec4 c = uViewProj * w;
  vec4 c2 = uViewProj * vec4(w.xyz + n * 0.05, 1.0);
  if (c.w > 0.0 && c2.w > 0.0) {
    vec2 d = (c2.xy / c2.w - c.xy / c.w) * uViewport;
    float len = length(d);
    if (len > 1e-6) c.xy += (d / len) * (uThickness * 2.0 / uViewport) * c.w;
  }
  gl_Position = c;
}
)";
inline const char* kOutlineFs = R"(
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = uColor; }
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

// Spot light beams: soft additive cones.
inline const char* kBeamVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
out float vAlong;
void main() {
  vAlong = aUV.y;
  gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";
inline const char* kBeamFs = R"(
in float vAlong;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float a = uColor.a * pow(1.0 - vAlong, 1.5) * smoothstep(0.0, 0.08, vAlong);
  fragColor = vec4(uColor.rgb * a, 0.0);
}
)";

// A vertical sky gradient behind everything.
// Unlit meshes (screens, signs, far scenery): the colour as it is, times the
// texture when there is one. A program of their own, because a software
// renderer runs both sides of a branch and the lit shader's "unlit" side
// would cost as much as lighting.
inline const char* kUnlitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUV;
void main() {
  vUV = aUV;
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
}
)";
inline const char* kUnlitFs = R"(
in vec2 vUV;
uniform vec4 uColor;
uniform int uUseTex;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 base = uColor;
  if (uUseTex == 1) base *= texture(uTex, vUV);
  fragColor = base;
}
)";

inline const char* kSkyVs = R"(
layout(location = 0) in vec2 aPos;
uniform vec3 uDirX;  // the view's right, up and forward, scaled to the screen's edges
uniform vec3 uDirY;
uniform vec3 uDirZ;
out float vY;
out vec3 vDir;
void main() {
  vY = aPos.y * 0.5 + 0.5;
  vDir = uDirZ + uDirX * aPos.x + uDirY * aPos.y;
  gl_Position = vec4(aPos, 0.9999, 1.0);
}
)";
inline const char* kSkyFs = R"(
in float vY;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform int uGroundOn;
uniform vec3 uGround;
layout(location = 0) out vec4 fragColor;
void main() {
  if (uGroundOn == 1 && vDir.y < 0.0) {
    float down = clamp(-vDir.y / length(vDir) * 4.0, 0.0, 1.0);
    fragColor = vec4(uGround * mix(1.0, 0.8, down), 1.0);
    return;
  }
  fragColor = vec4(mix(uBottom, uTop, vY), 1.0);
}
)";

// The UI: rectangles (optionally rounded), text from the glyph atlas and
// textured rectangles showing render targets. Premultiplied alpha.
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
uniform sampler2D uAtlas;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = vColor;
  int mode = int(vShape.w + 0.5);
  if (mode == 1) c.a *= texture(uAtlas, vUV).r;
  else if (mode == 2) c *= vec4(texture(uImage, vUV).rgb, 1.0);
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
