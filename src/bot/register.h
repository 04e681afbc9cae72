// The computer fighter's brain, registered under the name content uses.
#pragma once

namespace rr {

// Registers botControl.
void registerBotComponents();

}  // namespace rr
