#include "fighter/fighter_sampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/bounds.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/physics/physics.h"

namespace rr {

namespace {
void collectBodies(const Transform& t, std::vector<uint64_t>& out) {
  for (auto& c : t.object().components())
    if (dynamic_cast<RigidBody*>(c.get())) out.push_back(c->id());
  for (const Transform* ch : t.children()) collectBodies(*ch, out);
}
}  // namespace

void FighterSampler::onCreate() { next_ = Time::timeAsDouble() + interval; }

void FighterSampler::onStart() {
  bodies_.clear();
  collectBodies(transform(), bodies_);
}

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
  if (!events::enabled()) return;  // nobody reads the line: skip the work
  float far = 0;
  for (uint64_t id : bodies_) {
    const Component* rb = Engine::get().componentById(id);
    if (!rb) continue;  // removed since the first frame
    const Vec3 p = rb->transform().position();
    const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (!std::isfinite(d)) {
      far = std::numeric_limits<float>::quiet_NaN();  // written as null
      break;
    }
    far = std::max(far, d);
  }
  events::emit("fighter", {{"name", body->name},
                           {"head", head->position()},
                           {"root", root->position()},
                           {"body", body->transform().position()},
                           {"far", far}});
}

void FighterSampler::reflect(Reflect<FighterSampler>& r) {
  r.field("body", &FighterSampler::body);
  r.field("head", &FighterSampler::head);
  r.field("root", &FighterSampler::root);
  // A line at most every millisecond of game time: far below the one-tick
  // resolution of the samples, and far above an interval that would need
  // the whole float range to count to the next line; and at least one a
  // minute, as every wait of the game (a fight would tell nothing).
  r.field("interval", &FighterSampler::interval).atLeast(1e-3).atMost(GameLimits::kLongestWait);
}

}  // namespace rr
