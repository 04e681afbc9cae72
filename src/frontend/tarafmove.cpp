#include "frontend/tarafmove.h"

#include <cmath>
#include <cstring>

#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {
constexpr double kHalfTurn = 3.14159265358979323846;  // pi

// Bit for bit, so an end of -0 degrees is not taken for one of 0 (their
// rotations differ in the sign of a zero).
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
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
  const double t = Time::realtimeAsDouble();
  lerp = static_cast<float>((std::sin(t * kHalfTurn * m_frequency) + 1) * 0.5);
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
      .field("whatfrekans", &T::whatfrekans)
      .field("resetfrekans", &T::resetfrekans)
      .field("m_from", &T::m_from)
      .field("m_to", &T::m_to)
      .field("m_frequency", &T::m_frequency)
      .field("bluegoal", &T::bluegoal)
      .field("redgoal", &T::redgoal)
      .method("mavigol", &T::mavigol)
      .method("kirgol", &T::kirgol);
}

}  // namespace rr
