/*
 * Carries out the vector, quaternion and scalar arithmetic and produces the seeded random numbers.
 * Rotations too short to normalise become the identity, so a degenerate input gives no turn rather
 * than NaN. All draws come from nextU32(), which advances the generator's state, so the order and
 * number of calls decide what follows. Two generators live in function statics, and reseedRandom()
 * restarts both from one seed.
 */
#include "platform/math/mathf.h"
#include "platform/math/vec.h"

#include <algorithm>
#include <cmath>

namespace rr {

Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }

Quat Quat::normalized() const {
  float n = norm();
  // Written as a negated test so that a NaN norm also ends in identity; `n <= 1e-12f` would let it
  // through.
  if (!(n > 1e-12f)) return identity();
  return {x / n, y / n, z / n, w / n};
}

Quat Quat::inverse() const {
  float n2 = x * x + y * y + z * z + w * w;
  if (!(n2 > 1e-24f)) return identity();
  return {-x / n2, -y / n2, -z / n2, w / n2};
}

Vec3 Quat::operator*(Vec3 v) const {
  // Two cross products give v + 2w(u × v) + 2u × (u × v) without building a matrix. For 90 degrees
  // about y and v = (0, 0, 1), t is (1.414, 0, 0) and the result is (1, 0, 0).
  Quat q = normalized();
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * q.w + cross(u, t);
}

Quat Quat::angleAxis(float deg, Vec3 axis) {
  Vec3 a = axis.normalized();
  if (a.sqrMagnitude() == 0) return identity();  // no axis: no turn
  float h = deg * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return angleAxis(yDeg, Vec3::up()) * angleAxis(xDeg, Vec3::right()) * angleAxis(zDeg, Vec3::forward());
}

Vec3 Quat::eulerAngles() const {
  // Inverse of euler(): R = Ry * Rx * Rz.
  Quat q = normalized();
  float m12 = 2 * (q.y * q.z - q.w * q.x);  // -sin(x)
  float sx = std::clamp(-m12, -1.0f, 1.0f);
  float ex = std::asin(sx);
  float ey, ez;
  // Near ±90 degrees of x (beyond about 89.74) the y and z turns share one axis and cannot be told
  // apart, so the whole turn goes to y and z is set to 0.
  if (std::fabs(sx) < 0.99999f) {
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  auto wrap = [](float r) {
    float d = r * kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity();
  Vec3 r = cross(up, f);
  if (r.sqrMagnitude() < 1e-12f) r = cross(Vec3::forward(), f);  // forward parallel to up
  // Still zero when f lies along z and up does too or is zero; x is then perpendicular to f.
  if (r.sqrMagnitude() < 1e-12f) r = Vec3::right();
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch divides by a component that is far from zero. For a half turn about y, w is 0 and
  // the trace is -1, so the m11 branch runs with s = 4 and gives y = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  float d = dot(a, b);
  if (d > 0.999999f) return identity();
  // Opposite directions have no cross product to turn about, so any axis perpendicular to `a`
  // serves; up replaces right when `a` lies along x.
  if (d < -0.999999f) {
    Vec3 axis = cross(Vec3::right(), a);
    if (axis.sqrMagnitude() < 1e-6f) axis = cross(Vec3::up(), a);
    return angleAxis(180.0f, axis);
  }
  Vec3 c = cross(a, b);
  // Adding 1 to w halves the angle once normalised: perpendicular inputs give |c| = 1 and w = 1,
  // which is a 90 degree turn.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat slerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  Quat qa = a.normalized(), qb = b.normalized();
  float d = dot(qa, qb);
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (d < 0) {
    qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    d = -d;
  }
  float ka, kb;
  // sin(th) nears zero here, so linear weights avoid dividing by it.
  if (d > 0.9995f) {
    ka = 1 - t;
    kb = t;
  } else {
    float th = std::acos(std::min(d, 1.0f));
    float s = std::sin(th);
    ka = std::sin((1 - t) * th) / s;
    kb = std::sin(t * th) / s;
  }
  return Quat{qa.x * ka + qb.x * kb, qa.y * ka + qb.y * kb, qa.z * ka + qb.z * kb, qa.w * ka + qb.w * kb}.normalized();
}

Quat nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  float s = dot(a, b) < 0 ? -1.0f : 1.0f;
  Quat r{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t};
  return r.normalized();
}

float angle(Quat a, Quat b) {
  float d = std::fabs(dot(a.normalized(), b.normalized()));
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float repeat(float t, float length) {
  if (!(length > 0)) return 0;
  // floor wraps negatives upwards: repeat(-1, 5) is -1 + 5 = 4. The clamp absorbs rounding at the
  // ends.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float pingPong(float t, float length) {
  t = repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

static inline uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

void Random::reseed(uint64_t seed) {
  // splitmix64 spreads the seed over the state.
  uint64_t z = seed;
  for (int i = 0; i < 4; i += 2) {
    z += 0x9e3779b97f4a7c15ull;
    uint64_t v = z;
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9ull;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebull;
    v ^= v >> 31;
    s_[i] = static_cast<uint32_t>(v);
    s_[i + 1] = static_cast<uint32_t>(v >> 32);
  }
  // An all-zero state would produce zeros forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::nextU32() {
  uint32_t result = rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
  // Rejection keeps every value equally likely.
  uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t r;
  // For a span of 6 the limit is 4294967292, so the four highest draws are redrawn; one call may
  // therefore use several.
  do r = nextU32();
  while (r >= limit);
  return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
  return static_cast<float>(nextU32() >> 8) / 16777215.0f;
}

float Random::range(float a, float b) {
  // Rounding of a + (b - a) * v can step just past an end; keep it inside.
  float r = a + (b - a) * value();
  float lo = std::min(a, b), hi = std::max(a, b);
  return std::clamp(r, lo, hi);
}

Random& random() {
  static Random r(1);
  return r;
}

namespace {
constexpr uint64_t kSceneryStream = 0x5ce9e5ce9e5ce9e5ull;
}

Random& sceneryRandom() {
  // Matches the state reseedRandom(1) would set.
  static Random r(1 ^ kSceneryStream);
  return r;
}

void reseedRandom(uint64_t seed) {
  random().reseed(seed);
  sceneryRandom().reseed(seed ^ kSceneryStream);
}

}  // namespace rr
