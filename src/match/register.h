// The match's component classes, registered under the names content uses.
#pragma once

namespace rr {

// gamecontrol and timeControl.
void registerMatchComponents();

}  // namespace rr
