// rr::Time reads the frame clock that Engine::runTick advances.
#include "platform/core/time.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace rr {

float Time::deltaTime() { return Engine::get().clock_.deltaTime; }
float Time::unscaledDeltaTime() { return Engine::get().clock_.unscaledDelta; }
float Time::fixedDeltaTime() { return Engine::get().clock_.fixedDelta; }
// A negative length is stored as 0. So is NaN, because std::max returns its first argument when
// the comparison fails.
void Time::setFixedDeltaTime(float s) { Engine::get().clock_.fixedDelta = std::max(0.0f, s); }
float Time::timeScale() { return Engine::get().clock_.timeScale; }
void Time::setTimeScale(float s) { Engine::get().clock_.timeScale = std::max(0.0f, s); }
// A float keeps 24 significant bits: past 131072 s its steps are 1/64 s, about one tick, so short
// differences late in a long run need timeAsDouble.
float Time::time() { return static_cast<float>(Engine::get().clock_.gameTime); }
double Time::timeAsDouble() { return Engine::get().clock_.gameTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::get().clock_.realTime); }
double Time::realtimeAsDouble() { return Engine::get().clock_.realTime; }
uint64_t Time::frameCount() { return Engine::get().frameCount(); }
bool Time::inPhysicsStep() { return Engine::get().clock_.inPhysics; }

}  // namespace rr
