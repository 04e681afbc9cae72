#include "platform/render/internal/passes.h"

#include <algorithm>
#include <cmath>

#include "platform/math/mathf.h"
#include "platform/services/feedback.h"

namespace rr::gfx {

namespace {

// Effects blended over the drawn scene: both faces, no depth writes, the
// program set up with the view's matrix. endEffect() puts the state back.
void beginEffect(Program& prog, GLenum srcFactor, GLenum dstFactor, const View& v) {
  glEnable(GL_BLEND);
  glBlendFunc(srcFactor, dstFactor);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(prog.id);
  glUniformMatrix4fv(prog.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
}

void endEffect() {
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void drawBeams(GlResources& gl, const SceneFrame& frame, const View& v) {
  bool any = false;
  for (const SpotLight& s : frame.spots) any = any || s.beam;
  if (!any) return;
  Program& beam = gl.beamProgram;
  beginEffect(beam, GL_ONE, GL_ONE, v);
  const GpuMesh& cone = gl.mesh({MeshKey::Shape::Cone});
  glBindVertexArray(cone.vao);
  for (const SpotLight& s : frame.spots) {
    if (!s.beam) continue;
    float len = s.range * 0.9f;
    float w = std::tan(std::min(s.angleDeg, 120.0f) * 0.5f * kDeg2Rad) * len;
    Quat rot = Quat::lookRotation(s.dir, std::abs(s.dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 model = Mat4::trs(s.pos, rot, {w, w, len});
    glUniformMatrix4fv(beam.loc("uModel"), 1, GL_FALSE, model.m);
    float peak = std::max({s.color.x, s.color.y, s.color.z, 1e-3f});
    glUniform4f(beam.loc("uColor"), s.color.x / peak, s.color.y / peak, s.color.z / peak, 0.1f);
    glDrawElements(GL_TRIANGLES, cone.count, GL_UNSIGNED_INT, nullptr);
  }
  endEffect();
}

// The frame's particles as quads facing this view.
void drawParticles(GlResources& gl, const SceneFrame& frame, const View& v, std::vector<float>& scratch) {
  if (frame.particles.empty()) return;
  scratch.clear();
  scratch.reserve(frame.particles.size() * 6 * 11);
  for (const Particle& q : frame.particles) {
    Vec3 ax, ay;
    if (q.shape == ParticleShape::Streak) {
      Vec3 vs = q.velocity - v.forward * dot(q.velocity, v.forward);
      float speed = vs.magnitude();
      Vec3 dir = speed > 1e-3f ? vs / speed : v.right;
      Vec3 side = cross(dir, v.forward).normalized();
      ax = dir * (q.size + speed * 0.025f);
      ay = side * (q.size * 0.45f);
    } else {
      float c = std::cos(q.spin), s = std::sin(q.spin);
      ax = (v.right * c + v.up * s) * q.size;
      ay = (v.up * c - v.right * s) * q.size;
    }
    // Sparks glow (half added light) but stay visible against a bright sky.
    float additive = (q.shape == ParticleShape::Streak) ? 0.5f : 0.0f;
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      Vec3 pos = q.position + ax * c[0] + ay * c[1];
      float vtx[11] = {pos.x,
                       pos.y,
                       pos.z,
                       (c[0] + 1) * 0.5f,
                       (c[1] + 1) * 0.5f,
                       q.r,
                       q.g,
                       q.b,
                       q.a,
                       static_cast<float>(static_cast<int>(q.shape)),
                       additive};
      scratch.insert(scratch.end(), vtx, vtx + 11);
    }
  }
  beginEffect(gl.particleProgram, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, v);
  glBindVertexArray(gl.dynVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl.dynVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / 11));
  endEffect();
}

// Whether a world box can show in the view: it cannot when it lies wholly
// beyond one of the six sides of the view's clip box. Conservative (a box
// near a corner of the frustum may be kept), never drops a visible one.
bool inView(const Mat4& viewProj, Vec3 lo, Vec3 hi) {
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {1.0f, -1.0f}) {
      // The plane w + side * axis >= 0 of clip space, in world space.
      float a = viewProj.at(3, 0) + side * viewProj.at(axis, 0);
      float b = viewProj.at(3, 1) + side * viewProj.at(axis, 1);
      float c = viewProj.at(3, 2) + side * viewProj.at(axis, 2);
      float d = viewProj.at(3, 3) + side * viewProj.at(axis, 3);
      // The corner of the box farthest along the plane's normal.
      float x = a >= 0 ? hi.x : lo.x, y = b >= 0 ? hi.y : lo.y, z = c >= 0 ? hi.z : lo.z;
      if (a * x + b * y + c * z + d < 0) return false;
    }
  return true;
}

}  // namespace

View makeView(const Camera& cam, int w, int h, bool shake) {
  View v;
  Transform& t = cam.transform();
  Quat rot = t.rotation();
  Vec3 pos = t.position();
  if (shake) {
    CameraShake s = currentCameraShake();
    if (s.rollDeg != 0 || s.offset.sqrMagnitude() > 0) {
      pos += rot * s.offset;
      rot = rot * Quat::angleAxis(s.rollDeg, Vec3::forward());
    }
  }
  v.width = w;
  v.height = h;
  v.pos = pos;
  v.right = rot * Vec3::right();
  v.up = rot * Vec3::up();
  v.forward = rot * Vec3::forward();
  v.view = Mat4::view(pos, rot);
  float nearClip = std::max(cam.nearClip, 0.01f);
  float farClip = std::max(cam.farClip, nearClip + 0.1f);
  v.proj = Mat4::perspective(std::clamp(cam.fieldOfView, 1.0f, 170.0f), static_cast<float>(w) / static_cast<float>(h),
                             nearClip, farClip);
  v.viewProj = v.proj * v.view;
  v.background = cam.background;
  v.ground = cam.ground;
  return v;
}

void shadowPass(GlResources& gl, const SceneFrame& frame, const std::vector<GpuMesh*>& meshes, ShadowMap& shadow) {
  shadow.casters = 0;
  if (!frame.sun.shadows || frame.items.empty()) return;
  // Fit the sun's box around what casts shadows (no shadow can fall outside
  // it along the sun's rays), leaving out huge things (arena floors) that
  // would blur the map. Scenery that casts none, however far it spreads,
  // leaves the map as sharp as the ring alone.
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi = -lo;
  bool any = false;
  for (const DrawItem& it : frame.items) {
    Vec3 ext = it.hi - it.lo;
    if (!it.shadows || it.color.a < 0.5f || std::max({ext.x, ext.y, ext.z}) > 40) continue;
    any = true;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], it.lo[a]);
      hi[a] = std::max(hi[a], it.hi[a]);
    }
  }
  if (!any) return;
  Vec3 center = (lo + hi) * 0.5f;
  float radius = std::min((hi - lo).magnitude() * 0.5f, 30.0f);
  radius = std::ceil(std::max(radius, 1.0f) * 2) * 0.5f;  // half-metre steps keep the map steady
  Mat4 lv = Mat4::view(Vec3::zero(), frame.sun.rot);
  Vec3 cl = lv.point(center);
  float texel = 2 * radius / kShadowSize;
  cl.x = std::floor(cl.x / texel) * texel;
  cl.y = std::floor(cl.y / texel) * texel;
  Mat4 proj =
      Mat4::ortho(cl.x - radius, cl.x + radius, cl.y - radius, cl.y + radius, cl.z - 3 * radius, cl.z + 3 * radius);
  shadow.lightVP = proj * lv;
  shadow.texelWorld = texel;

  glBindFramebuffer(GL_FRAMEBUFFER, gl.shadowFbo);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  Program& prog = gl.shadowProgram;
  glUseProgram(prog.id);
  glUniformMatrix4fv(prog.loc("uLightVP"), 1, GL_FALSE, shadow.lightVP.m);
  for (size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& it = frame.items[i];
    if (!it.shadows || it.color.a < 0.5f) continue;
    glUniformMatrix4fv(prog.loc("uModel"), 1, GL_FALSE, it.model.m);
    glBindVertexArray(meshes[i]->vao);
    glDrawElements(GL_TRIANGLES, meshes[i]->count, GL_UNSIGNED_INT, nullptr);
    ++shadow.casters;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void viewPass(GlResources& gl, const SceneFrame& frame, const std::vector<GpuMesh*>& meshes, const ShadowMap& shadow,
              const View& v, GLuint fbo, std::vector<float>& scratch) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, v.width, v.height);
  glClearColor(v.background.r, v.background.g, v.background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Content is written with +x right in a +z-forward view, the mirror of
  // GL's convention: outward faces turn clockwise on screen.
  glFrontFace(GL_CW);

  // Sky: the background colour, lighter at the top; with a ground colour,
  // the ground below the horizon, darker nearer the camera's feet.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  Program& sky = gl.skyProgram;
  glUseProgram(sky.id);
  Vec3 bg = colorVec(v.background);
  Vec3 top = bg * 1.08f + Vec3{0.04f, 0.04f, 0.06f};
  Vec3 bottom = bg * 0.82f;
  glUniform3f(sky.loc("uTop"), std::min(top.x, 1.0f), std::min(top.y, 1.0f), std::min(top.z, 1.0f));
  glUniform3f(sky.loc("uBottom"), bottom.x, bottom.y, bottom.z);
  // The view direction through each corner of the screen (linear across it).
  const float tanY = 1.0f / v.proj.at(1, 1), tanX = 1.0f / v.proj.at(0, 0);
  const Vec3 dx = v.right * tanX, dy = v.up * tanY;
  glUniform3f(sky.loc("uDirX"), dx.x, dx.y, dx.z);
  glUniform3f(sky.loc("uDirY"), dy.x, dy.y, dy.z);
  glUniform3f(sky.loc("uDirZ"), v.forward.x, v.forward.y, v.forward.z);
  glUniform1i(sky.loc("uGroundOn"), v.ground.a > 0 ? 1 : 0);
  glUniform3f(sky.loc("uGround"), v.ground.r, v.ground.g, v.ground.b);
  glBindVertexArray(gl.skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);

  // Meshes.
  const Sun& sun = frame.sun;
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  Program& mesh = gl.meshProgram;
  glUseProgram(mesh.id);
  glUniformMatrix4fv(mesh.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glUniformMatrix4fv(mesh.loc("uLightVP"), 1, GL_FALSE, shadow.lightVP.m);
  glUniform1f(mesh.loc("uShadowNormalBias"), shadow.texelWorld * 1.5f);
  bool shadowsOn = sun.shadows && shadow.casters > 0;
  glUniform1i(mesh.loc("uShadowOn"), shadowsOn ? 1 : 0);
  glUniform1f(mesh.loc("uShadowTexel"), 1.0f / kShadowSize);
  glUniform3f(mesh.loc("uSunDir"), sun.dir.x, sun.dir.y, sun.dir.z);
  glUniform3f(mesh.loc("uSunColor"), sun.color.x, sun.color.y, sun.color.z);
  glUniform3f(mesh.loc("uSkyAmb"), 0.5f, 0.53f, 0.62f);
  glUniform3f(mesh.loc("uGroundAmb"), 0.32f, 0.3f, 0.3f);
  glUniform3f(mesh.loc("uCamPos"), v.pos.x, v.pos.y, v.pos.z);
  glUniform1i(mesh.loc("uSpotCount"), static_cast<int>(frame.spots.size()));
  for (size_t i = 0; i < frame.spots.size(); ++i) {
    const SpotLight& s = frame.spots[i];
    std::string idx = "[" + std::to_string(i) + "]";
    glUniform3f(mesh.loc(("uSpotPos" + idx).c_str()), s.pos.x, s.pos.y, s.pos.z);
    glUniform3f(mesh.loc(("uSpotDir" + idx).c_str()), s.dir.x, s.dir.y, s.dir.z);
    glUniform3f(mesh.loc(("uSpotColor" + idx).c_str()), s.color.x, s.color.y, s.color.z);
    glUniform3f(mesh.loc(("uSpotParams" + idx).c_str()), s.cosOuter, s.cosInner, s.range);
  }
  glUniform1i(mesh.loc("uShadowMap"), 0);
  glUniform1i(mesh.loc("uTex"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, gl.shadowTex);
  // What this view can see; the rest is not drawn at all (an arena's far
  // pieces outside the arena screen's narrow view, say).
  std::vector<char> seen(frame.items.size());
  for (size_t i = 0; i < frame.items.size(); ++i)
    seen[i] = inView(v.viewProj, frame.items[i].lo, frame.items[i].hi) ? 1 : 0;
  glUniform1i(mesh.loc("uUnlit"), 0);
  Program& flat = gl.unlitProgram;
  glUseProgram(flat.id);
  glUniformMatrix4fv(flat.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glUniform1i(flat.loc("uTex"), 1);
  // Opaque lit meshes, then opaque unlit ones with their own program (a
  // software renderer runs both sides of a branch: the lit shader would cost
  // an unlit mesh as much as a lit one), then the see-through ones in their
  // order, blended over what is drawn.
  auto draw = [&](size_t i, bool unlit) {
    const DrawItem& it = frame.items[i];
    Program& prog = unlit ? flat : mesh;
    glUniformMatrix4fv(prog.loc("uModel"), 1, GL_FALSE, it.model.m);
    if (!unlit) glUniformMatrix3fv(prog.loc("uNormalMat"), 1, GL_FALSE, it.normalMat);
    glUniform4f(prog.loc("uColor"), it.color.r, it.color.g, it.color.b, it.color.a);
    if (it.texture) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, gl.textureNamed(*it.texture));
      glActiveTexture(GL_TEXTURE0);
    }
    glUniform1i(prog.loc("uUseTex"), it.texture ? 1 : 0);
    // A plane is seen from both sides.
    bool plane = it.mesh.shape == MeshKey::Shape::Plane;
    if (plane) glDisable(GL_CULL_FACE);
    glBindVertexArray(meshes[i]->vao);
    glDrawElements(GL_TRIANGLES, meshes[i]->count, GL_UNSIGNED_INT, nullptr);
    if (plane) glEnable(GL_CULL_FACE);
  };
  auto opaque = [&](size_t i) { return frame.items[i].color.a >= 0.99f; };
  glUseProgram(mesh.id);
  for (size_t i = 0; i < frame.items.size(); ++i)
    if (seen[i] && opaque(i) && !frame.items[i].unlit) draw(i, false);
  glUseProgram(flat.id);
  for (size_t i = 0; i < frame.items.size(); ++i)
    if (seen[i] && opaque(i) && frame.items[i].unlit) draw(i, true);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  GLuint current = flat.id;
  for (size_t i = 0; i < frame.items.size(); ++i) {
    if (!seen[i] || opaque(i)) continue;
    const bool unlit = frame.items[i].unlit;
    const GLuint want = unlit ? flat.id : mesh.id;
    if (want != current) glUseProgram(current = want);
    draw(i, unlit);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  // Outlines: the back faces, pushed out, in a dark shade of the colour.
  glCullFace(GL_FRONT);
  Program& outline = gl.outlineProgram;
  glUseProgram(outline.id);
  glUniformMatrix4fv(outline.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glUniform2f(outline.loc("uViewport"), static_cast<float>(v.width), static_cast<float>(v.height));
  glUniform1f(outline.loc("uThickness"), std::max(1.0f, 1.6f * static_cast<float>(v.height) / 720.0f));
  for (size_t i = 0; i < frame.items.size(); ++i) {
    const DrawItem& it = frame.items[i];
    if (!it.outline || !seen[i]) continue;
    glUniformMatrix4fv(outline.loc("uModel"), 1, GL_FALSE, it.model.m);
    glUniformMatrix3fv(outline.loc("uNormalMat"), 1, GL_FALSE, it.normalMat);
    glUniform4f(outline.loc("uColor"), it.color.r * 0.22f, it.color.g * 0.22f, it.color.b * 0.22f, 1);
    glBindVertexArray(meshes[i]->vao);
    glDrawElements(GL_TRIANGLES, meshes[i]->count, GL_UNSIGNED_INT, nullptr);
  }
  glCullFace(GL_BACK);

  drawBeams(gl, frame, v);
  drawParticles(gl, frame, v, scratch);
  glBindVertexArray(0);
}

}  // namespace rr::gfx
