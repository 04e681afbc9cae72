// The computer fighter's component classes.
#pragma once

namespace rr {

// Registers botController and botControl.
void registerBotComponents();

}  // namespace rr
