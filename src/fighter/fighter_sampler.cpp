#include "fighter/fighter_sampler.h"

#include "platform/core/time.h"
#include "platform/log/events.h"

namespace rr {

void FighterSampler::onCreate() { next_ = Time::timeAsDouble() + interval; }

void FighterSampler::onFrame() {
  if (!body || !head || !root || !(interval > 0)) return;
  const double now = Time::timeAsDouble();
  // Game time moves in frames: a line is due once the frame reaches its time.
  if (now + 1e-9 < next_) return;
  while (next_ <= now + 1e-9) next_ += interval;
  events::emit("fighter", {{"name", body->name}, {"head", head->position()}, {"root", root->position()}});
}

void FighterSampler::reflect(Reflect<FighterSampler>& r) {
  r.field("body", &FighterSampler::body);
  r.field("head", &FighterSampler::head);
  r.field("root", &FighterSampler::root);
  r.field("interval", &FighterSampler::interval);
}

}  // namespace rr
