// Vectors and quaternions of the engine layer: plain 32-bit floats, y up,
// +z the forward axis of a transform. Quaternion components are kept exactly
// as written; only the operations that need a unit rotation normalise a copy.
#pragma once

#include <cmath>
#include <cstdint>

namespace rr {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 zero() { return {0, 0, 0}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
  static constexpr Vec3 down() { return {0, -1, 0}; }
  static constexpr Vec3 forward() { return {0, 0, 1}; }
  static constexpr Vec3 back() { return {0, 0, -1}; }
  static constexpr Vec3 right() { return {1, 0, 0}; }
  static constexpr Vec3 left() { return {-1, 0, 0}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
  }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  // Points less than 0.00001 apart compare equal, as the game's glide tests expect.
  bool operator==(Vec3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
  bool operator!=(Vec3 o) const { return !(*this == o); }
  bool exactlyEquals(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// Linear interpolation with the fraction clamped to [0, 1].
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quat identity() { return {0, 0, 0, 1}; }

  // Rotation from Euler angles in degrees: z first, then x, then y.
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  static Quat angleAxis(float deg, Vec3 axis);
  // Rotation whose forward (+z) points along `forward`, with `up` kept up.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // Shortest rotation that turns direction `from` into `to`.
  static Quat fromToRotation(Vec3 from, Vec3 to);

  float norm() const { return std::sqrt(x * x + y * y + z * z + w * w); }
  Quat normalized() const;
  Quat conjugate() const { return {-x, -y, -z, w}; }
  Quat inverse() const;
  Vec3 eulerAngles() const;  // degrees, each in [0, 360)
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
  bool exactlyEquals(Quat o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

  Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Rotates a vector by this rotation (normalising a copy first).
  Vec3 operator*(Vec3 v) const;
};

inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Spherical interpolation of the normalised rotations, fraction clamped to [0, 1];
// the result is a unit quaternion.
Quat slerp(Quat a, Quat b, float t);
// Normalised linear interpolation along the shorter arc, fraction clamped to [0, 1].
Quat nlerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);

}  // namespace rr
