// Portable float maths (see portable_math.h): the same bits on every build.
//
// This file includes no <cmath> or <math.h>: it defines the C library's
// names itself (at the end), which those headers declare otherwise. Only
// exact operations are used: + - * / in double, and the compilers' own
// sqrt and floor (one instruction each, correctly rounded or exact).
#include "platform/math/portable_math.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace rr::pmath {

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kSixthPi = 5.23598775598298815658e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// π/2 in three parts of 33 bits or fewer (Cody and Waite's reduction): a
// multiple k of the first two is exact for the k of any float argument
// below 2^20, so the reduced argument keeps double precision.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
constexpr double kTanTwelfthPi = 2.67949192431122706473e-01;  // tan(π/12)
constexpr double kLn2Hi = 6.93147180369123816490e-01;         // ln 2, high bits (exact in multiples)
constexpr double kLn2Lo = 1.90821492927058770002e-10;         // ln 2 - kLn2Hi
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double kSqrtHalf = 7.07106781186547572737e-01;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kFloatMax = 3.40282346638528859812e+38;

double sqrtD(double x) { return __builtin_sqrt(x); }
double floorD(double x) { return __builtin_floor(x); }
bool isNaN(double x) { return x != x; }
bool isInf(double x) {
  return x == std::numeric_limits<double>::infinity() || x == -std::numeric_limits<double>::infinity();
}
double absD(double x) { return x < 0 ? -x : (x == 0 ? 0.0 : x); }
bool negative(double x) {  // the sign bit, -0 too
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return (b >> 63) != 0;
}
uint32_t bitsOf(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
// 2^k for -1022 <= k <= 1023, exactly.
double twoPow(int k) {
  const uint64_t b = static_cast<uint64_t>(k + 1023) << 52;
  double d;
  std::memcpy(&d, &b, sizeof d);
  return d;
}

// c[0] + z·c[1] + z²·c[2] + … by Horner's rule.
template <size_t N>
double poly(double z, const double (&c)[N]) {
  double p = c[N - 1];
  for (size_t i = N - 1; i-- > 0;) p = c[i] + z * p;
  return p;
}

// sin and cos of |r| <= π/4 by their series, which are below double
// rounding there after the r^15 and r^16 terms (the coefficients are ±1/n!).
double sinSeries(double r) {
  static constexpr double kSin[] = {-1.0 / 6,        1.0 / 120,        -1.0 / 5040,         1.0 / 362880,
                                    -1.0 / 39916800, 1.0 / 6227020800, -1.0 / 1307674368000};
  const double z = r * r;
  return r + r * z * poly(z, kSin);
}
double cosSeries(double r) {
  static constexpr double kCos[] = {-1.0 / 2,       1.0 / 24,        -1.0 / 720,         1.0 / 40320,
                                    -1.0 / 3628800, 1.0 / 479001600, -1.0 / 87178291200, 1.0 / 20922789888000};
  const double z = r * r;
  return 1 + z * poly(z, kCos);
}

// x = k·π/2 + r with |r| <= π/4 (a little more for huge x, whose k is not
// exact: still the same on every build); returns k mod 4.
int reduce(double x, double& r) {
  const double k = floorD(x * kTwoOverPi + 0.5);
  r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const double q = k - 4 * floorD(k * 0.25);
  return static_cast<int>(q);
}

// atan of 0 <= z <= 1: around tan(π/12) and below by its series (its terms
// fall below double rounding by z^31), above by atan z = π/6 + atan((√3 z - 1)/(√3 + z)).
double atanSeries(double z) {
  const double w = z * z;
  double p = 1.0 / 31;
  for (int n = 14; n >= 0; --n) p = 1.0 / (2 * n + 1) - w * p;
  return z * p;
}
double atanUnit(double z) {
  if (z <= kTanTwelfthPi) return atanSeries(z);
  return kSixthPi + atanSeries((z * kSqrt3 - 1) / (kSqrt3 + z));
}
// atan2 in double, with the C library's answers for zeros and infinities.
double atan2D(double y, double x) {
  if (isNaN(x) || isNaN(y)) return std::numeric_limits<double>::quiet_NaN();
  const bool yNeg = negative(y), xNeg = negative(x);
  double a;
  if (y == 0) {
    a = xNeg ? kPi : 0;
  } else if (isInf(y)) {
    a = isInf(x) ? (xNeg ? 3 * kPi / 4 : kPi / 4) : kHalfPi;
  } else if (x == 0) {
    a = kHalfPi;
  } else if (isInf(x)) {
    a = xNeg ? kPi : 0;
  } else {
    const double ay = absD(y), ax = absD(x);
    a = ay <= ax ? atanUnit(ay / ax) : kHalfPi - atanUnit(ax / ay);
    if (xNeg) a = kPi - a;
  }
  return yNeg ? -a : a;
}

// e^t in double; `over` for t past a float's range.
double expD(double t) {
  const double k = floorD(t * kInvLn2 + 0.5);
  const double r = (t - k * kLn2Hi) - k * kLn2Lo;  // |r| <= 0.347: the series is done by r^13
  // n! for n = 1 .. 13, every one exact in a double.
  static constexpr double kFactorial[] = {1,     2,      6,       24,       120,       720,       5040,
                                          40320, 362880, 3628800, 39916800, 479001600, 6227020800};
  double p = 1 / kFactorial[12];
  for (int n = 11; n >= 0; --n) p = 1 / kFactorial[n] + r * p;
  p = 1 + r * p;
  return p * twoPow(static_cast<int>(k));
}

// log of a positive finite x in double: x = m·2^e with √½ <= m < √2, and
// log m = 2 atanh s, s = (m - 1)/(m + 1), |s| <= 0.172, by its series.
double logD(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  int e = static_cast<int>((b >> 52) & 0x7ff) - 1023;
  b = (b & ((uint64_t(1) << 52) - 1)) | (uint64_t(1023) << 52);
  double m;
  std::memcpy(&m, &b, sizeof m);
  if (m > 2 * kSqrtHalf) {
    m *= 0.5;
    ++e;
  }
  const double s = (m - 1) / (m + 1), w = s * s;
  double p = 1.0 / 25;
  for (int n = 11; n >= 0; --n) p = 1.0 / (2 * n + 1) + w * p;
  return e * kLn2Hi + (e * kLn2Lo + 2 * s * p);
}

// A double result as a float: beyond the float range is an infinity.
float toFloat(double v) {
  if (v > kFloatMax) return kInf;
  if (v < -kFloatMax) return -kInf;
  return static_cast<float>(v);
}

// Whether y (a float) is an odd whole number.
bool oddInteger(float y) {
  const double d = y;
  if (floorD(d) != d || absD(d) >= 16777216.0) return false;  // from 2^24 up every float is even
  const double half = d * 0.5;
  return floorD(half) != half;
}

// pow with the C library's answers at zeros, infinities and NaNs.
float powWorkedOut(float x, float y) {
  const double dx = x, dy = y;
  if (dy == 0 || dx == 1) return 1;
  if (isNaN(dx) || isNaN(dy)) return kNaN;
  const bool odd = oddInteger(y);
  if (dx == 0) {
    const bool neg = negative(dx) && odd;
    if (dy < 0) return neg ? -kInf : kInf;
    return neg ? -0.0f : 0.0f;
  }
  if (isInf(dy)) {
    const double ax = absD(dx);
    if (ax == 1) return 1;
    return (ax < 1) == (dy > 0) ? 0.0f : kInf;
  }
  if (isInf(dx)) {
    const bool neg = dx < 0 && odd;
    if (dy < 0) return neg ? -0.0f : 0.0f;
    return neg ? -kInf : kInf;
  }
  double sign = 1;
  if (dx < 0) {
    if (floorD(dy) != dy) return kNaN;  // a negative number to a fractional power
    if (odd) sign = -1;
  }
  const double t = dy * logD(absD(dx));
  if (t > 89) return static_cast<float>(sign) * kInf;
  if (t < -104) return static_cast<float>(sign) * 0.0f;
  return toFloat(sign * expD(t));
}

}  // namespace

// A sine and a cosine of one argument are worked out together (one
// reduction; the two series are independent, so the processor works them
// side by side for little more than the time of one) and the last pair is
// kept: Bullet asks sin(a) and then cos(a) of the same angle for every
// body it moves, twice a step, and the game's angle-axis turns do the same.
// What is kept is what the functions give, so a call that finds it returns
// the same bits as one that works it out.
namespace {

struct SinCos {
  uint32_t bits = 0x7fc00000;  // the argument's bits; a quiet NaN's at first,
  float s = kNaN, c = kNaN;    // whose sine and cosine are NaN too
};
thread_local SinCos lastSinCos;

const SinCos& sinCos(float x) {
  SinCos& k = lastSinCos;
  const uint32_t b = bitsOf(x);
  if (b == k.bits) return k;
  k.bits = b;
  if (isNaN(x) || isInf(x)) {
    k.s = k.c = kNaN;
    return k;
  }
  double r;
  const int q = reduce(x, r);
  const double sr = sinSeries(r), cr = cosSeries(r);
  switch (q) {
    case 0: k.s = static_cast<float>(sr), k.c = static_cast<float>(cr); break;
    case 1: k.s = static_cast<float>(cr), k.c = static_cast<float>(-sr); break;
    case 2: k.s = static_cast<float>(-sr), k.c = static_cast<float>(-cr); break;
    default: k.s = static_cast<float>(-cr), k.c = static_cast<float>(sr); break;
  }
  if (x == 0) k.s = x;  // the sign of a zero stays
  return k;
}

}  // namespace

float sin(float x) { return sinCos(x).s; }

float cos(float x) { return sinCos(x).c; }

void sincos(float x, float* s, float* c) {
  const SinCos& k = sinCos(x);
  *s = k.s;
  *c = k.c;
}

float asin(float x) {
  const double d = x;
  if (isNaN(d) || absD(d) > 1) return kNaN;
  return static_cast<float>(atan2D(d, sqrtD((1 - d) * (1 + d))));
}

float acos(float x) {
  const double d = x;
  if (isNaN(d) || absD(d) > 1) return kNaN;
  return static_cast<float>(atan2D(sqrtD((1 - d) * (1 + d)), d));
}

float atan2(float y, float x) { return static_cast<float>(atan2D(y, x)); }

float exp(float x) {
  const double d = x;
  if (isNaN(d)) return kNaN;
  if (d > 89) return kInf;  // e^89 is past the largest float
  if (d < -104) return 0;   // below half the smallest one
  return toFloat(expD(d));
}

// pow through its last two answers: Bullet damps every body's velocities by
// pow(1 - damping, step) at every step, with the same few pairs of numbers
// all fight long (a body's linear and angular damping). A pair's bits find
// the answer worked out before, the same bits again.
namespace {

struct PowAnswer {
  uint64_t key;  // x's bits above y's
  float value;
};
// A quiet NaN's pair at first: pow of a NaN and a NaN is NaN.
thread_local PowAnswer lastPow[2] = {{0x7fc000007fc00000, kNaN}, {0x7fc000007fc00000, kNaN}};
thread_local int nextPow = 0;

}  // namespace

float pow(float x, float y) {
  const uint64_t key = uint64_t{bitsOf(x)} << 32 | bitsOf(y);
  if (lastPow[0].key == key) return lastPow[0].value;
  if (lastPow[1].key == key) return lastPow[1].value;
  const float v = powWorkedOut(x, y);
  lastPow[nextPow] = {key, v};
  nextPow ^= 1;
  return v;
}

}  // namespace rr::pmath

// The C library's names, so that every call in the program (and, on the
// desktop, in the shared libraries it loads, Bullet's among them) comes to
// the functions above.
extern "C" {
float sinf(float x) { return rr::pmath::sin(x); }
float cosf(float x) { return rr::pmath::cos(x); }
void sincosf(float x, float* s, float* c) { rr::pmath::sincos(x, s, c); }
float asinf(float x) { return rr::pmath::asin(x); }
float acosf(float x) { return rr::pmath::acos(x); }
float atan2f(float y, float x) { return rr::pmath::atan2(y, x); }
float expf(float x) { return rr::pmath::exp(x); }
float powf(float x, float y) { return rr::pmath::pow(x, y); }
}
