/*
 * Fires pooled bullets from a timed sequence that starts on enable. Each turn calls fire(), which
 * launches at most one bullet; the sequence ignores its result, so a skipped shot waits for the
 * next interval.
 */
#include "props/bullet_launcher.h"

#include <cmath>
#include <string>

#include "frame/bounds.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"

namespace rr {

void bulletLauncher::onEnable() {
  // A gun that fires without a pause would fire every frame for ever.
  if (!(std::isfinite(interval) && interval > 0 && std::isfinite(firstDelay) && firstDelay >= 0 &&
        std::isfinite(speed))) {
    log::warn("bulletLauncher on '" + object().path() + "': interval must be above 0 and firstDelay at least 0 (" +
              std::to_string(interval) + ", " + std::to_string(firstDelay) + "); it does not fire");
    return;
  }
  startSequence(firing());
}

Sequence bulletLauncher::firing() {
  co_await seconds(firstDelay);
  for (;;) {
    fire();
    co_await seconds(interval);
  }
}

bool bulletLauncher::fire() {
  const Transform& from = muzzle ? *muzzle : transform();
  for (size_t tried = 0; tried < bullets.size(); ++tried) {
    // The search starts after the last bullet used and wraps: with 3 bullets, next_ at 1 and
    // bullet 1 still flying, bullet 2 is sent and next_ becomes 0. An empty pool never enters the
    // loop, so there is no modulo by zero.
    SceneObject* b = bullets[(next_ + tried) % bullets.size()];
    if (!b || b->activeSelf()) continue;
    next_ = (next_ + tried + 1) % bullets.size();
    b->transform().setPositionAndRotation(from.position(), from.rotation());
    b->setActive(true);
    if (auto* body = b->getComponent<RigidBody>()) {
      body->setVelocity(from.forward() * speed);
      // Clears spin left from the bullet's previous flight.
      body->setAngularVelocity({});
    }
    ++shots;
    return true;
  }
  return false;
}

void bulletLauncher::reflect(Reflect<bulletLauncher>& r) {
  using T = bulletLauncher;
  r.field("bullets", &T::bullets)
      .field("muzzle", &T::muzzle)
      .field("speed", &T::speed)
      .range(0, 1000)
      .field("interval", &T::interval)
      .positive()
      .atMost(GameLimits::kLongestWait)
      .field("firstDelay", &T::firstDelay)
      .range(0, GameLimits::kLongestWait);
}

}  // namespace rr
