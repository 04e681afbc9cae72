// Column-major 4×4 matrices for the renderer (the layout GL uniforms take).
// Internal to the render and window code; game code never sees it.
//
// The renderer shows the world the way the game's content is written: +x to
// the right, +y up and +z into the screen for a camera at identity, so view
// space is left-handed and the projections below map +z forward.
#pragma once

#include <cmath>

#include "platform/math/vec.h"

namespace rr::gfx {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  static Mat4 identity() { return {}; }
  static Mat4 translation(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
  }
  static Mat4 scaling(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(1, 1) = s.y;
    r.at(2, 2) = s.z;
    return r;
  }
  static Mat4 rotation(Quat q) {
    q = q.normalized();
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Mat4 r;
    r.at(0, 0) = 1 - 2 * (y * y + z * z);
    r.at(0, 1) = 2 * (x * y - z * w);
    r.at(0, 2) = 2 * (x * z + y * w);
    r.at(1, 0) = 2 * (x * y + z * w);
    r.at(1, 1) = 1 - 2 * (x * x + z * z);
    r.at(1, 2) = 2 * (y * z - x * w);
    r.at(2, 0) = 2 * (x * z - y * w);
    r.at(2, 1) = 2 * (y * z + x * w);
    r.at(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
  }
  // Translation × rotation × scale.
  static Mat4 trs(Vec3 t, Quat q, Vec3 s) { return translation(t) * rotation(q) * scaling(s); }

  // Perspective with a vertical field of view in degrees; view-space +z is
  // forward, clip depth -1 (near) .. 1 (far).
  static Mat4 perspective(float fovYDeg, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Mat4 r;
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }
  // Orthographic box in view space (+z forward).
  static Mat4 ortho(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2 / (r_ - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = 2 / (f - n);
    r.at(0, 3) = -(r_ + l) / (r_ - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
  }
  // 2D pixels, origin top-left, y down.
  static Mat4 pixels(float w, float h) {
    Mat4 r;
    r.at(0, 0) = 2 / w;
    r.at(1, 1) = -2 / h;
    r.at(0, 3) = -1;
    r.at(1, 3) = 1;
    return r;
  }
  // World → view for an eye at `pos` turned by `rot` (a rigid inverse).
  static Mat4 view(Vec3 pos, Quat rot) {
    Mat4 r = rotation(rot.normalized().conjugate());
    Vec3 t = rot.normalized().conjugate() * (-pos);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
  }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
        r.at(row, c) = s;
      }
    return r;
  }
  Vec3 point(Vec3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    return w != 0 ? Vec3{x / w, y / w, z / w} : Vec3{x, y, z};
  }
  Vec3 direction(Vec3 d) const {
    return {at(0, 0) * d.x + at(0, 1) * d.y + at(0, 2) * d.z, at(1, 0) * d.x + at(1, 1) * d.y + at(1, 2) * d.z,
            at(2, 0) * d.x + at(2, 1) * d.y + at(2, 2) * d.z};
  }
};

}  // namespace rr::gfx
