// Vectors, raw quaternions, interpolation, scalar helpers and the seeded
// random source.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/math/mathf.h"
#include "platform/math/vec.h"

namespace rr {
namespace {

// Same rotation (q and -q are one rotation).
::testing::AssertionResult sameRotation(Quat a, Quat b, float tolDeg = 0.01f) {
  // A NaN angle fails this comparison too, so a broken quaternion is reported as a mismatch and
  // does not slip through.
  float d = angle(a, b);
  if (d <= tolDeg) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << d << " degrees: (" << a.x << ", " << a.y << ", "
                                       << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", "
                                       << b.w << ")";
}

TEST(Quat, RawComponentsAreKeptAsWritten) {
  Quat q{0.5f, 2.0f, -3.0f, 0.25f};  // not a unit quaternion
  EXPECT_TRUE(q.exactlyEquals(Quat(0.5f, 2.0f, -3.0f, 0.25f)));
  Quat copy = q;
  // Multiplying by identity only uses factors of 1 and 0, so the floats can be compared exactly.
  // The squared norm of q is 0.25 + 4 + 9 + 0.0625 = 13.3125, so a hidden normalisation would
  // change all four components.
  Quat product = q * Quat::identity();
  EXPECT_TRUE(copy.exactlyEquals(q));
  EXPECT_TRUE(product.exactlyEquals(q)) << "multiplication does not normalise";
  EXPECT_NEAR(q.normalized().norm(), 1.0f, 1e-6f);
  EXPECT_TRUE(q.exactlyEquals(Quat(0.5f, 2.0f, -3.0f, 0.25f))) << "normalized() works on a copy";
  // Rotating a vector uses the unit rotation the raw quaternion stands for.
  Vec3 v{1, 2, 3};
  Vec3 r1 = q * v, r2 = q.normalized() * v;
  EXPECT_EQ(r1, r2);
  // The plain product q v q* would stretch v by the squared norm, 13.3125; an unchanged length
  // shows that the scale is taken out.
  EXPECT_NEAR(r1.magnitude(), v.magnitude(), 1e-5f);
}

TEST(Quat, EulerDegreesRoundTripAndApplyZThenXThenY) {
  const Vec3 cases[] = {{0, 0, 0},      {10, 20, 30},  {0, 90, 0},    {45, 0, 0},  {0, 0, 270},
                        {80, 200, 350}, {300, 45, 10}, {359, 1, 180}, {89, 10, 20}};
  for (Vec3 e : cases) {
    SCOPED_TRACE(::testing::Message() << e.x << " " << e.y << " " << e.z);
    Quat q = Quat::euler(e);
    Vec3 back = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Different angle triples can name one rotation, so the rotations are compared, not the
    // angles. The tolerance is wider than the default because near x = 90, as in {89, 10, 20},
    // small float errors turn into large changes of y and z.
    EXPECT_TRUE(sameRotation(Quat::euler(back), q, 0.05f));
    // The rightmost factor acts on a vector first, so this product turns about z, then x, then y.
    // Swapping factors would give another rotation for the cases that turn about more than one
    // axis.
    Quat composed =
        Quat::angleAxis(e.y, Vec3::up()) * Quat::angleAxis(e.x, Vec3::right()) * Quat::angleAxis(e.z, Vec3::forward());
    EXPECT_TRUE(sameRotation(q, composed));
  }
  // Values that come back as written (away from the x = ±90 lock).
  Vec3 back = Quat::euler(10, 20, 30).eulerAngles();
  EXPECT_NEAR(back.x, 10, 1e-3f);
  EXPECT_NEAR(back.y, 20, 1e-3f);
  EXPECT_NEAR(back.z, 30, 1e-3f);
  // Negative angles come back wrapped into 0 to 360: -10 reads as 350 and -20 as 340.
  back = Quat::euler(-10, -20, 0).eulerAngles();
  EXPECT_NEAR(back.x, 350, 1e-3f);
  EXPECT_NEAR(back.y, 340, 1e-3f);
}

TEST(Quat, AngleAxisTurnsAboutTheAxisAndAZeroAxisIsNoTurn) {
  struct Case {
    float deg;
    Vec3 axis, v, expected;
  } cases[] = {
      {90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  // forward turns to the right about up
      {90, {0, 5, 0}, {0, 0, 1}, {1, 0, 0}},  // the axis length does not matter
      {90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},   {180, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}},
      {-90, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}}, {360, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
      {90, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}},  // no axis
  };
  for (auto& c : cases) {
    Vec3 got = Quat::angleAxis(c.deg, c.axis) * c.v;
    EXPECT_EQ(got, c.expected) << c.deg << " degrees";
  }
  // A zero axis cannot be normalised by dividing by its length; the result still has to be a unit
  // quaternion.
  EXPECT_NEAR(Quat::angleAxis(90, {0, 0, 0}).norm(), 1.0f, 1e-6f);
}

TEST(Quat, LookRotationPointsForwardAlongTheDirectionAndKeepsUpUp) {
  const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0, 0, 1}};
  for (Vec3 d : dirs) {
    Quat q = Quat::lookRotation(d);
    EXPECT_EQ(q * Vec3::forward(), d.normalized());
    EXPECT_NEAR((q * Vec3::right()).y, 0.0f, 1e-5f) << "no roll: right stays level";
    // A level right vector alone would also fit a view rolled by 180 degrees. Only together with
    // an up vector that points above the horizon does it rule out roll.
    EXPECT_GT((q * Vec3::up()).y, 0.0f);
  }
  // Straight up or down (parallel to up) and a zero direction stay finite.
  for (Vec3 d : {Vec3{0, 1, 0}, Vec3{0, -2, 0}}) {
    // With the direction parallel to up, their cross product is zero and gives no right vector, so
    // the roll is arbitrary here and only the forward direction is checked.
    Quat q = Quat::lookRotation(d);
    EXPECT_TRUE(q.isFinite());
    EXPECT_EQ(q * Vec3::forward(), d.normalized());
  }
  EXPECT_TRUE(Quat::lookRotation({0, 0, 0}).exactlyEquals(Quat::identity()));
}

TEST(Quat, SlerpClampsTheFractionAndFollowsTheShorterArc) {
  Quat a = Quat::identity();
  Quat b = Quat::euler(0, 90, 0);
  EXPECT_TRUE(sameRotation(slerp(a, b, -1), a));
  EXPECT_TRUE(sameRotation(slerp(a, b, 2), b));
  EXPECT_TRUE(sameRotation(slerp(a, b, 0.5f), Quat::euler(0, 45, 0)));
  EXPECT_TRUE(sameRotation(slerp(a, b, 0.25f), Quat::euler(0, 22.5f, 0)));
  // -b is the same rotation: the way from a is still the short one.
  Quat nb{-b.x, -b.y, -b.z, -b.w};
  // The dot product of a and nb is about -0.707. Without a sign flip the path would take the long
  // way round, 270 degrees, and its middle would lie at -135 instead of 45.
  EXPECT_TRUE(sameRotation(slerp(a, nb, 0.5f), Quat::euler(0, 45, 0)));
  // Raw (unnormalised) ends act as the rotations they stand for; the result is a unit quaternion.
  Quat raw{b.x * 3, b.y * 3, b.z * 3, b.w * 3};
  // The end has norm 3, so blending it unnormalised would pull the middle towards b and away from
  // 45 degrees.
  Quat mid = slerp(a, raw, 0.5f);
  EXPECT_TRUE(sameRotation(mid, Quat::euler(0, 45, 0)));
  EXPECT_NEAR(mid.norm(), 1.0f, 1e-6f);
  // Nearly equal ends stay finite.
  EXPECT_TRUE(slerp(a, Quat::euler(0, 0.001f, 0), 0.5f).isFinite());
}

TEST(Quat, NlerpIsNormalisedClampedAndTakesTheShorterArc) {
  Quat a = Quat::identity();
  Quat b = Quat::euler(0, 90, 0);
  Quat n = nlerp(a, b, 0.5f);
  EXPECT_NEAR(n.norm(), 1.0f, 1e-6f);
  EXPECT_TRUE(sameRotation(n, Quat::euler(0, 45, 0)));  // symmetric ends: the halfway point
  EXPECT_TRUE(sameRotation(nlerp(a, b, 5), b));
  EXPECT_TRUE(sameRotation(nlerp(a, b, -5), a));
  Quat nb{-b.x, -b.y, -b.z, -b.w};
  EXPECT_TRUE(sameRotation(nlerp(a, nb, 0.5f), Quat::euler(0, 45, 0)));
  // Nlerp does not turn at a constant speed. A quarter of the way the blend is y = 0.177, w =
  // 0.927, which is a turn of about 21.6 degrees where slerp gives 22.5; the bounds leave room for
  // that.
  float quarter = angle(a, nlerp(a, b, 0.25f));
  EXPECT_GT(quarter, 15.0f);
  EXPECT_LT(quarter, 30.0f);
}

TEST(Mathf, ClampLerpAndPingPong) {
  // The calls run while the table is built, and the loop below only compares. PingPong with length
  // 15 repeats every 30: 20 is 5 past the top and gives 10, 37.5 is 7.5 into the second climb, and
  // -5 counts as 25 and gives 5.
  struct Case {
    const char* what;
    float got, expected;
  } cases[] = {
      {"clamp inside", clamp(0.5f, 0, 1), 0.5f},
      {"clamp low", clamp(-2, 0, 1), 0},
      {"clamp high", clamp(7, 0, 1), 1},
      {"clamp01", clamp01(1.5f), 1},
      {"lerp middle", lerp(2, 4, 0.5f), 3},
      {"lerp clamps above", lerp(2, 4, 3), 4},
      {"lerp clamps below", lerp(2, 4, -1), 2},
      {"lerp downwards", lerp(4, 2, 0.25f), 3.5f},
      {"pingPong start", pingPong(0, 15), 0},
      {"pingPong climbing", pingPong(5, 15), 5},
      {"pingPong top", pingPong(15, 15), 15},
      {"pingPong falling", pingPong(20, 15), 10},
      {"pingPong back at 0", pingPong(30, 15), 0},
      {"pingPong second climb", pingPong(37.5f, 15), 7.5f},
      {"pingPong negative time", pingPong(-5, 15), 5},
      {"pingPong no length", pingPong(3, 0), 0},
      {"repeat", repeat(7, 5), 2},
      {"moveTowards", moveTowards(0, 10, 3), 3},
      {"moveTowards arrives", moveTowards(9, 10, 3), 10},
  };
  for (auto& c : cases) EXPECT_FLOAT_EQ(c.got, c.expected) << c.what;
  Vec3 v = lerp(Vec3{0, 0, 0}, Vec3{2, 4, 6}, 2);
  EXPECT_TRUE(v.exactlyEquals({2, 4, 6})) << "vector lerp clamps too";
  EXPECT_TRUE(lerpUnclamped(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 2).exactlyEquals({2, 2, 2}));
}

TEST(Random, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
  Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    uint32_t x = a.nextU32();
    EXPECT_EQ(x, b.nextU32());
    // Once a difference is found, the short circuit stops drawing from c. The draws of a and b
    // must stay outside such a condition, or the two would fall out of step.
    differs = differs || x != c.nextU32();
  }
  EXPECT_TRUE(differs);
  // By now a is 1000 draws along, so it can only match a fresh generator if reseeding resets its
  // whole state.
  a.reseed(7);
  Random fresh(7);
  EXPECT_EQ(a.range(0, 1000000), fresh.range(0, 1000000)) << "reseeding starts over";
  random().reseed(3);
  int first = random().range(0, 1 << 30);
  random().reseed(3);
  EXPECT_EQ(random().range(0, 1 << 30), first) << "the engine's shared source";
}

TEST(Random, IntegersLieInTheHalfOpenRangeAndReachEveryValue) {
  // The last case spans 2^32 - 1 values, more than an int can hold, which is why the widths below
  // are computed in int64_t. Its lower end is written as a subtraction because 2147483648 is no
  // int literal.
  struct Case {
    int a, b;
  } cases[] = {{0, 2}, {1, 7}, {-3, 3}, {5, 6}, {-2147483647 - 1, 2147483647}};
  Random r(42);
  for (auto& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
      int v = r.range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b) << "the upper end is never drawn";
      // Only narrow ranges are checked for full coverage. With at most 16 values, 20000 draws miss
      // one with negligible probability, and the fixed seed keeps the outcome repeatable.
      if (c.b - static_cast<int64_t>(c.a) <= 16) seen.insert(v);
    }
    if (c.b - static_cast<int64_t>(c.a) <= 16) {
      EXPECT_EQ(static_cast<int64_t>(seen.size()), c.b - static_cast<int64_t>(c.a));
    }
  }
  EXPECT_EQ(r.range(4, 4), 4) << "an empty range gives its start";
  EXPECT_EQ(r.range(9, 2), 9);
}

TEST(Random, FloatsStayInTheClosedRange) {
  struct Case {
    float a, b;
  } cases[] = {{0, 1},           {0.1f, 0.7f}, {-5, 5},        {3, 3}, {-1e-3f, 1e-3f},
               {100.3f, 100.7f}, {2, -2},      {0.38f, 2.523f}};  // a + (b - a) * 1 rounds past b for this one
  Random r(9);
  for (auto& c : cases) {
    // The ends may be given in falling order, as in {2, -2}, so the bounds are sorted before
    // comparing.
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < 200000; ++i) {
      float v = r.range(c.a, c.b);
      ASSERT_GE(v, lo) << c.a << ".." << c.b;
      ASSERT_LE(v, hi) << c.a << ".." << c.b;
    }
  }
  // Seeds whose first draw is the top or the bottom of the source: both ends
  // are reached exactly, and rounding never steps past them.
  constexpr uint64_t kTopSeed = 19333426, kBottomSeed = 3054910;
  for (auto& c : cases) {
    // Only the first draw of these seeds is extreme, so each case needs fresh generators. The
    // seeds belong to this generator and its seeding; a change to either needs new ones. For {2,
    // -2} the top draw gives -2, since the ends follow the order of the arguments.
    Random top(kTopSeed), bottom(kBottomSeed);
    EXPECT_EQ(top.range(c.a, c.b), c.b) << c.a << ".." << c.b;
    EXPECT_EQ(bottom.range(c.a, c.b), c.a) << c.a << ".." << c.b;
  }
  EXPECT_EQ(Random(kTopSeed).value(), 1.0f);
  EXPECT_EQ(Random(kBottomSeed).value(), 0.0f);
  double sum = 0;
  for (int i = 0; i < 100000; ++i) sum += r.value();
  // The mean of 100000 uniform draws strays by about 0.0009, so 0.01 is a wide margin that still
  // catches a skewed source.
  EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

}  // namespace
}  // namespace rr
