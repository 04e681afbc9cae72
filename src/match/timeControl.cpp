#include "match/timeControl.h"

#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace rr {

void timeControl::FindTime() {
  currentTime = prefkeys::whatspeed.read();
  Time::setTimeScale(currentTime);
  Time::setFixedDeltaTime(Time::timeScale() * kStepPerTimeScale);
}

void timeControl::onStart() {
  Engine& e = Engine::get();
  e.dontDestroyOnLoad(&object());
  // The first one stays; one that a later scene brings goes at the end of
  // this frame, after it has applied the speed once more.
  if (e.findComponents<timeControl>().size() > 1) e.destroy(&object());
  FindTime();
  actualTime = Time::timeScale();
  fixedtime = Time::fixedDeltaTime();
}

// A copy on its way out (brought by the scene that quits) stores the same.
void timeControl::onQuit() { prefkeys::whatspeed.write(1); }

void timeControl::reflect(Reflect<timeControl>& r) {
  r.field("fixedtime", &timeControl::fixedtime)
      .range(prefkeys::whatspeed.lo * kStepPerTimeScale, prefkeys::whatspeed.hi * kStepPerTimeScale)
      .field("actualTime", &timeControl::actualTime)
      .range(prefkeys::whatspeed.lo, prefkeys::whatspeed.hi);
}

}  // namespace rr
