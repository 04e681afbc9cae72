// The computer fighter's brains, registered under the names content uses.
#pragma once

namespace rr {

// Registers botControl (EASY) and BoxerBrain (NORMAL, HARD).
void registerBotComponents();

}  // namespace rr
