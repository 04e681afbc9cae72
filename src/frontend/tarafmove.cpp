#include "frontend/tarafmove.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {
constexpr double kHalfTurn = 3.14159265358979323846;  // pi
}

void tarafmove::onStart() {
  whatrot = static_cast<float>(sceneryRandom().range(kLowestAmplitude, kHighestAmplitude + 1));
  whatfrekans = resetfrekans = sceneryRandom().range(kLowestRate, kHighestRate);
  m_from = {0, 0, whatrot};
  m_to = {0, 0, -whatrot};
}

void tarafmove::onFrame() {
  from = Quat::euler(m_from);
  to = Quat::euler(m_to);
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
