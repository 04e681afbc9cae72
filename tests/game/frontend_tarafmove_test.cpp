// The swaying decorations: the amplitude and rate drawn at the first frame,
// the sway on real time (in step across objects, through a frozen game),
// and the requests that raise the second rate for 2.4 s of real time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/register.h"
#include "frontend/tarafmove.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "props/rotatescript.h"

namespace rr::test {
namespace {

struct SwayRig {
  SwayRig() {
    registerGameComponents();
    Engine::get().reset();
  }
  ~SwayRig() {
    Time::setTimeScale(1);
    Engine::get().reset();
  }
  SwayRig(const SwayRig&) = delete;
  SwayRig& operator=(const SwayRig&) = delete;
  static tarafmove* make() { return Engine::get().createObject("Flag").addComponent<tarafmove>(); }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runTick();
  }
};

// Where a decoration must be at real time t.
Quat expectedSway(const tarafmove& d, double t) {
  const float lerp = static_cast<float>((std::sin(t * 3.14159265358979323846 * d.m_frequency) + 1) * 0.5);
  return nlerp(Quat::euler(0, 0, d.whatrot), Quat::euler(0, 0, -d.whatrot), lerp);
}

TEST(Tarafmove, EachDrawsAWholeAmplitudeFromMinusElevenToTenAndARateInItsRange) {
  SwayRig rig;
  std::vector<tarafmove*> all;
  for (int i = 0; i < 600; ++i) all.push_back(SwayRig::make());
  Engine::get().activatePending();
  SwayRig::ticks(1);
  std::set<int> amplitudes;
  for (tarafmove* d : all) {
    ASSERT_EQ(d->whatrot, std::round(d->whatrot));
    amplitudes.insert(static_cast<int>(d->whatrot));
    EXPECT_GE(d->whatfrekans, 1.05f);
    EXPECT_LE(d->whatfrekans, 1.75f);
    EXPECT_EQ(d->resetfrekans, d->whatfrekans);
    EXPECT_EQ(d->m_from.z, d->whatrot);
    EXPECT_EQ(d->m_to.z, -d->whatrot);
    EXPECT_EQ(d->m_from.x, 0);
    EXPECT_EQ(d->m_to.y, 0);
  }
  EXPECT_EQ(*amplitudes.begin(), -11);
  EXPECT_EQ(*amplitudes.rbegin(), 10) << "11 never comes";
  EXPECT_EQ(amplitudes.size(), 22u) << "every whole number between";
}

TEST(Tarafmove, DecorationsAndSpinnersLeaveTheSharedDrawsAlone) {
  // The fighters and the match draw from the shared source: a scene dressed
  // with more pennants or spinners must not change what they draw.
  SwayRig rig;
  reseedRandom(5);
  const uint32_t undressed = random().nextU32();
  reseedRandom(5);
  for (int i = 0; i < 10; ++i) SwayRig::make();
  auto* spinner = Engine::get().createObject("Spinner").addComponent<rotatescript>();
  spinner->maxrotate = 2;
  Engine::get().activatePending();
  SwayRig::ticks(2);
  EXPECT_NE(spinner->spinPerFrame(), 0);
  EXPECT_EQ(random().nextU32(), undressed);
}

TEST(Tarafmove, AllSwayInStepOnRealTimeEvenWhileTheGameIsFrozen) {
  SwayRig rig;
  tarafmove* a = SwayRig::make();
  tarafmove* b = SwayRig::make();
  tarafmove* still = SwayRig::make();
  tarafmove* fast = SwayRig::make();
  fast->m_frequency = 2;
  Engine::get().activatePending();
  SwayRig::ticks(1);
  a->whatrot = 10;
  b->whatrot = -6;
  still->whatrot = 0;
  fast->whatrot = 8;
  for (tarafmove* d : {a, b, still, fast}) {
    d->m_from = {0, 0, d->whatrot};
    d->m_to = {0, 0, -d->whatrot};
  }
  for (int frame = 0; frame < 200; ++frame) {
    if (frame == 100) Time::setTimeScale(0);  // a paused fight: game time stops, the sway does not
    SwayRig::ticks(1);
    const double t = Time::realtimeAsDouble();
    for (tarafmove* d : {a, b, still, fast})
      ASSERT_LT(angle(d->transform().localRotation, expectedSway(*d, t)), 1e-3f) << "frame " << frame;
    ASSERT_LT(angle(still->transform().localRotation, Quat::identity()), 1e-4f);
    if (std::fabs(t - 1.5) < 1e-6) {  // sin = -1: each at its m_from end, together
      EXPECT_LT(angle(a->transform().localRotation, Quat::euler(0, 0, 10)), 1e-3f);
      EXPECT_LT(angle(b->transform().localRotation, Quat::euler(0, 0, -6)), 1e-3f);
    }
  }
  EXPECT_NEAR(Time::realtimeAsDouble(), 201.0 / 60, 1e-6);
}

TEST(Tarafmove, RequestsRaiseTheSecondRateByAFifteenthFor2Point4RealSeconds) {
  SwayRig rig;
  tarafmove* d = SwayRig::make();
  Engine::get().activatePending();
  SwayRig::ticks(1);
  const float base = d->resetfrekans;
  d->mavigol();
  EXPECT_FLOAT_EQ(d->whatfrekans, base * 1.15f);
  Time::setTimeScale(0);  // the wait is in real time
  SwayRig::ticks(143);
  EXPECT_FLOAT_EQ(d->whatfrekans, base * 1.15f) << "2.38 s";
  SwayRig::ticks(1);
  EXPECT_EQ(d->whatfrekans, base) << "2.4 s";

  d->bluegoal = true;
  SwayRig::ticks(1);
  EXPECT_FALSE(d->bluegoal) << "seen and cleared";
  EXPECT_FLOAT_EQ(d->whatfrekans, base * 1.15f);
  d->redgoal = true;
  SwayRig::ticks(1);
  EXPECT_FALSE(d->redgoal);
  EXPECT_FLOAT_EQ(d->whatfrekans, base * 1.15f * 1.15f);
  SwayRig::ticks(144);
  EXPECT_EQ(d->whatfrekans, base);
}

}  // namespace
}  // namespace rr::test
