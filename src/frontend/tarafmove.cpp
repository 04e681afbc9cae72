#include "frontend/tarafmove.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "frame/bounds.h"
#include "platform/core/std_compat.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {
constexpr double kHalfTurn = 3.14159265358979323846;  // pi

// Bit for bit, so an end of -0 degrees is not taken for one of 0 (their
// rotations differ in the sign of a zero).
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

// Where the sway is at real time t, 0..1. Every swaying object of a scene
// asks at the same time in a frame, nearly all at the same rate, so the
// last answer is kept: a crowd costs one sine a frame instead of one a fan.
float swayAt(double t, float frequency) {
  struct Last {
    uint64_t t = 0;
    uint32_t frequency = 0;
    float lerp = 0;
    bool known = false;
  };
  static Last last;
  const uint64_t tBits = bitCast<uint64_t>(t);
  const uint32_t fBits = bitCast<uint32_t>(frequency);
  if (!last.known || last.t != tBits || last.frequency != fBits)
    last = {tBits, fBits, static_cast<float>((std::sin(t * kHalfTurn * frequency) + 1) * 0.5), true};
  return last.lerp;
}
}  // namespace

void tarafmove::onStart() {
  whatrot = static_cast<float>(sceneryRandom().range(kLowestAmplitude, kHighestAmplitude + 1));
  whatfrekans = resetfrekans = sceneryRandom().range(kLowestRate, kHighestRate);
  m_from = {0, 0, whatrot};
  m_to = {0, 0, -whatrot};
}

void tarafmove::onFrame() {
  if (!made_ || !sameBits(m_from, madeFrom_) || !sameBits(m_to, madeTo_)) {
    madeFrom_ = m_from;
    madeTo_ = m_to;
    fromMade_ = Quat::euler(m_from);
    toMade_ = Quat::euler(m_to);
    made_ = true;
  }
  from = fromMade_;
  to = toMade_;
  lerp = swayAt(Time::realtimeAsDouble(), m_frequency);
  transform().localRotation = nlerp(from, to, lerp);
  if (bluegoal) {
    bluegoal = false;
    raise();
  }
  if (redgoal) {
    redgoal = false;
    raise();
  }
}

void tarafmove::mavigol() { raise(); }
void tarafmove::kirgol() { raise(); }

void tarafmove::raise() {
  whatfrekans *= kRaise;
  startSequence(putRateBack());
}

Sequence tarafmove::putRateBack() {
  co_await realSeconds(kRaiseSeconds);
  whatfrekans = resetfrekans;
}

void tarafmove::reflect(Reflect<tarafmove>& r) {
  using T = tarafmove;
  r.field("whatrot", &T::whatrot)
      .range(-180, 180)
      .field("whatfrekans", &T::whatfrekans)
      .range(0, GameLimits::kFastestSway)
      .field("resetfrekans", &T::resetfrekans)
      .range(0, GameLimits::kFastestSway)
      .field("m_from", &T::m_from)
      .range(-GameLimits::kWholeTurn, GameLimits::kWholeTurn)
      .field("m_to", &T::m_to)
      .range(-GameLimits::kWholeTurn, GameLimits::kWholeTurn)
      .field("m_frequency", &T::m_frequency)
      .range(0, GameLimits::kFastestSway)
      .field("bluegoal", &T::bluegoal)
      .field("redgoal", &T::redgoal)
      .method("mavigol", &T::mavigol)
      .method("kirgol", &T::kirgol);
}

}  // namespace rr
