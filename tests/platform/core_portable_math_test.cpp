// The portable float maths: as accurate as the C library's (within a float's
// last place of the true value), the C library's answers at zeros,
// infinities and outside the domain, and the program's calls of sinf and
// the others (the game's and Bullet's) reaching it.
#include "platform/math/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using rr::pmath::acos;
using rr::pmath::asin;
using rr::pmath::atan2;
using rr::pmath::cos;
using rr::pmath::exp;
using rr::pmath::pow;
using rr::pmath::sin;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Distance in float steps (both finite).
int64_t ulps(float a, float b) {
  auto key = [](float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? int64_t{INT32_MIN} - i : int64_t{i};
  };
  const int64_t d = key(a) - key(b);
  return d < 0 ? -d : d;
}

// Inputs from lo to hi: an even grid and its floats' neighbours.
std::vector<float> sweep(float lo, float hi, int n = 20000) {
  std::vector<float> out;
  for (int i = 0; i <= n; ++i) {
    const float x = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(x);
    out.push_back(std::nextafter(x, kInf));
  }
  return out;
}

struct Accuracy {
  const char* name;
  std::function<float(float)> ours;
  std::function<double(double)> exact;  // the C library's double function: exact enough to judge a float
  float lo, hi;
};

TEST(PortableMath, WithinOneFloatStepOfTheTrueValue) {
  const Accuracy cases[] = {
      {"sin", sin, [](double x) { return std::sin(x); }, -40, 40},
      {"sin small", sin, [](double x) { return std::sin(x); }, -1e-3f, 1e-3f},
      {"sin large", sin, [](double x) { return std::sin(x); }, 1e4f, 1e5f},
      {"cos", cos, [](double x) { return std::cos(x); }, -40, 40},
      {"asin", asin, [](double x) { return std::asin(x); }, -1, 1},
      {"acos", acos, [](double x) { return std::acos(x); }, -1, 1},
      {"exp", exp, [](double x) { return std::exp(x); }, -87, 88},
      {"atan2(x, 1)", [](float x) { return atan2(x, 1); }, [](double x) { return std::atan2(x, 1.0); }, -50, 50},
      {"atan2(1, x)", [](float x) { return atan2(1, x); }, [](double x) { return std::atan2(1.0, x); }, -50, 50},
      {"atan2(-3, x)", [](float x) { return atan2(-3, x); }, [](double x) { return std::atan2(-3.0, x); }, -9, 9},
      {"pow(x, 0.016)", [](float x) { return pow(x, 0.016f); }, [](double x) { return std::pow(x, 0.016); }, 0, 1},
      {"pow(x, 2.5)", [](float x) { return pow(x, 2.5f); }, [](double x) { return std::pow(x, 2.5); }, 0, 1000},
      {"pow(1.7, x)", [](float x) { return pow(1.7f, x); }, [](double x) { return std::pow(double{1.7f}, x); }, -100,
       100},
      {"pow(-2, x)", [](float x) { return pow(-2, std::round(x)); },
       [](double x) { return std::pow(-2.0, std::round(static_cast<float>(x))); }, -60, 60},
  };
  for (const Accuracy& c : cases) {
    int64_t worst = 0;
    float at = 0;
    for (float x : sweep(c.lo, c.hi)) {
      const float want = static_cast<float>(c.exact(x));
      const int64_t d = ulps(c.ours(x), want);
      if (d > worst) {
        worst = d;
        at = x;
      }
    }
    EXPECT_LE(worst, 1) << c.name << " at " << at;
  }
}

struct Special {
  const char* name;
  float got, want;
};

TEST(PortableMath, TheCLibrarysAnswersAtTheEdges) {
  const float pi = static_cast<float>(M_PI), half = static_cast<float>(M_PI / 2);
  const Special cases[] = {
      {"sin(-0)", sin(-0.0f), -0.0f},
      {"sin(inf)", sin(kInf), kNaN},
      {"cos(nan)", cos(kNaN), kNaN},
      {"cos(0)", cos(0), 1},
      {"asin(1)", asin(1), half},
      {"asin(-0)", asin(-0.0f), -0.0f},
      {"asin(1.0001)", asin(1.0001f), kNaN},
      {"acos(-1)", acos(-1), pi},
      {"acos(1)", acos(1), 0},
      {"acos(-2)", acos(-2), kNaN},
      {"atan2(0, -0)", atan2(0.0f, -0.0f), pi},
      {"atan2(-0, -1)", atan2(-0.0f, -1), -pi},
      {"atan2(-0, 0)", atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(2, 0)", atan2(2, 0), half},
      {"atan2(-inf, inf)", atan2(-kInf, kInf), static_cast<float>(-M_PI / 4)},
      {"atan2(inf, -inf)", atan2(kInf, -kInf), static_cast<float>(3 * M_PI / 4)},
      {"atan2(1, -inf)", atan2(1, -kInf), pi},
      {"atan2(nan, 1)", atan2(kNaN, 1), kNaN},
      {"exp(-inf)", exp(-kInf), 0},
      {"exp(inf)", exp(kInf), kInf},
      {"exp(89)", exp(89), kInf},
      {"exp(88.7)", exp(88.7f), static_cast<float>(std::exp(static_cast<double>(88.7f)))},
      {"exp(-103.5)", exp(-103.5f), static_cast<float>(std::exp(-103.5))},
      {"exp(nan)", exp(kNaN), kNaN},
      {"pow(nan, 0)", pow(kNaN, 0), 1},
      {"pow(1, nan)", pow(1, kNaN), 1},
      {"pow(-8, 1/3)", pow(-8, 1.0f / 3), kNaN},
      {"pow(-2, 3)", pow(-2, 3), -8},
      {"pow(-0, -3)", pow(-0.0f, -3), -kInf},
      {"pow(-0, 2)", pow(-0.0f, 2), 0},
      {"pow(0, -0.5)", pow(0, -0.5f), kInf},
      {"pow(-1, inf)", pow(-1, kInf), 1},
      {"pow(0.5, inf)", pow(0.5f, kInf), 0},
      {"pow(0.5, -inf)", pow(0.5f, -kInf), kInf},
      {"pow(-inf, 3)", pow(-kInf, 3), -kInf},
      {"pow(-inf, -2)", pow(-kInf, -2), 0},
      {"pow(10, 39)", pow(10, 39), kInf},
      {"pow(2, -151)", pow(2, -151), 0},
      {"pow(2, -149)", pow(2, -149), std::numeric_limits<float>::denorm_min()},
  };
  for (const Special& c : cases) {
    if (std::isnan(c.want)) {
      EXPECT_TRUE(std::isnan(c.got)) << c.name << " = " << c.got;
    } else {
      EXPECT_EQ(c.got, c.want) << c.name;
      EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.name << ": the sign of zero";
    }
  }
}

// The C names in the program are these functions (in the browser build
// statically, on the desktop ahead of the C library and for Bullet too).
TEST(PortableMath, TheProgramsCallsOfTheCNamesComeHere) {
  volatile float x = 0.7f, y = -1.3f;  // read at run time: no compiler folds them
  float s = 0, c = 0;
  ::sincosf(x, &s, &c);
  const Special cases[] = {
      {"sinf", ::sinf(x), sin(x)},
      {"cosf", ::cosf(x), cos(x)},
      {"sincosf sin", s, sin(x)},
      {"sincosf cos", c, cos(x)},
      {"asinf", ::asinf(x), asin(x)},
      {"acosf", ::acosf(x), acos(x)},
      {"atan2f", ::atan2f(y, x), atan2(y, x)},
      {"expf", ::expf(y), exp(y)},
      {"powf", ::powf(x, y), pow(x, y)},
      {"std::sin(float)", std::sin(static_cast<float>(x)), sin(x)},
  };
  for (const Special& c : cases) {
    uint32_t a, b;
    std::memcpy(&a, &c.got, 4);
    std::memcpy(&b, &c.want, 4);
    EXPECT_EQ(a, b) << c.name;
  }
}

// The exact bits of every function over a walk through floats of every
// size, and through the angles and numbers a fight uses, pinned: recorded
// fights and fixed-seed event streams depend on each last bit, so a faster
// routine must give these same bits (or the change is one that moves every
// fight, and this figure with it). The walk also asks sin and cos of one
// argument in turn, as Bullet does, and pow of the same pair again.
TEST(PortableMath, TheBitsTheFightsArePlayedWith) {
  uint64_t hash = 1469598103934665603u;
  auto mix = [&](float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    hash = (hash ^ b) * 1099511628211u;
  };
  uint32_t bits = 1;
  for (int i = 0; i < 200000; ++i) {
    bits = bits * 1664525u + 1013904223u;
    float x;
    std::memcpy(&x, &bits, sizeof x);  // any float, NaNs and infinities too
    const float tiny = x * 1e-30f;
    const float z = static_cast<float>(bits >> 8) * (1.0f / 16777216.0f) * 80.0f - 40.0f;  // -40 .. 40
    mix(sin(x));
    mix(cos(z));
    mix(sin(z));
    mix(cos(x));
    mix(atan2(x, z));
    mix(atan2(z, tiny));
    mix(asin(z / 40));
    mix(acos(z / 40));
    mix(exp(z * 2.5f));
    mix(pow(z + 40, z / 8));
    mix(pow(x, z));
    mix(pow(z, 3.0f));
  }
  EXPECT_EQ(hash, 0x14ad31222271a5ecu);
}

}  // namespace
