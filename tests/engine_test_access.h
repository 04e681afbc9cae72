// Test-only reach into the engine's frame clock, for unit tests that run a
// component's steps by hand and set the frame time those steps see.
#pragma once

#include "platform/core/engine.h"

namespace rr {

struct EngineTestAccess {
  static void setDeltaTime(float dt) { Engine::get().clock_.deltaTime = dt; }
};

}  // namespace rr
