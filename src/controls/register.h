// The player's controls beyond the on-screen buttons: the game controllers
// of a fight and the key hints; registered under the names content uses.
#pragma once

namespace rr {

// Registers padmanager and keyHints.
void registerControlsComponents();

}  // namespace rr
