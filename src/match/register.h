// The match's component classes, registered under the names content uses.
#pragma once

namespace rr {

// gamecontrol.
void registerMatchComponents();

}  // namespace rr
