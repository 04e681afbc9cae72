#include "fighter/fighter_sampler.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/log/events.h"

namespace rr {

void FighterSampler::onCreate() { next_ = Time::timeAsDouble() + interval; }

void FighterSampler::onFrame() {
  if (!body || !head || !root || !(interval > 0)) return;
  const double now = Time::timeAsDouble();
  // Game time moves in frames: a line is due once the frame reaches its time.
  if (now + 1e-9 < next_) return;
  // The next line's time, past this frame: one step of the interval, or as
  // many as the frame skipped at once (a long frame, an interval set short
  // after the start), without counting them one by one.
  const double behind = std::floor((now + 1e-9 - next_) / interval);
  next_ += interval * (behind + 1);
  if (next_ <= now + 1e-9) next_ = now + interval;
  events::emit("fighter", {{"name", body->name}, {"head", head->position()}, {"root", root->position()}});
}

void FighterSampler::reflect(Reflect<FighterSampler>& r) {
  r.field("body", &FighterSampler::body);
  r.field("head", &FighterSampler::head);
  r.field("root", &FighterSampler::root);
  // A line at most every millisecond of game time: far below the one-tick
  // resolution of the samples, and far above an interval that would need
  // the whole float range to count to the next line.
  r.field("interval", &FighterSampler::interval).atLeast(1e-3);
}

}  // namespace rr
