// The guard on the physics state: after every world step each body's pose
// and velocities must still be finite. A value that broke the simulation
// (a push, a mass, a size no body can take) turns a body's state into
// infinities and NaNs, which then spread through the joints to the whole
// fighter; the run stops at the first step that shows it instead of playing
// on with bodies nowhere. One pass over the bodies a step: a few dozen
// number checks for a fight's thirty bodies.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/internal/world.h"
#include "platform/physics/physics.h"

namespace rr {

namespace {

bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// What of a body's state is not finite, or null. The velocities first: a
// push too big for the simulation makes a velocity infinite, and the step
// that moves the body by it makes the pose so too; the velocity is the
// cause to name.
const char* nonFinitePart(const btRigidBody& r) {
  if (!finite(r.getLinearVelocity())) return "velocity";
  if (!finite(r.getAngularVelocity())) return "angular velocity";
  const btTransform& x = r.getWorldTransform();
  if (!finite(x.getOrigin())) return "position";
  const btMatrix3x3& m = x.getBasis();
  if (!finite(m[0]) || !finite(m[1]) || !finite(m[2])) return "rotation";
  return nullptr;
}

}  // namespace

const RigidBody* firstNonFiniteBody(const char** what) {
  physics::World* w = physics::activeWorld();
  if (!w) return nullptr;
  for (const RigidBody::Impl* b : w->bodies()) {
    if (!b->body) continue;
    if (const char* part = nonFinitePart(*b->body)) {
      if (what) *what = part;
      return b->owner;
    }
  }
  return nullptr;
}

bool physicsStateFinite() { return firstNonFiniteBody() == nullptr; }

void checkPhysicsStateFinite() {
  const char* what = "state";
  const RigidBody* body = firstNonFiniteBody(&what);
  if (!body) return;
  char when[64];
  std::snprintf(when, sizeof when, "tick %llu (%.2f s of game time)",
                static_cast<unsigned long long>(Engine::get().frameCount()), Time::timeAsDouble());
  throw NonFiniteStateError("the physics broke down at " + std::string(when) + ": the " + what + " of body '" +
                            clipText(body->object().path(), 200) +
                            "' is no longer a finite number (a value too large for the simulation?); the run stops");
}

}  // namespace rr
