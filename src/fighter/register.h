// The fighter's component classes, registered under the names content uses.
#pragma once

namespace rr {

// TovController, FeetContact, HandContact, BackForceControl, FighterSampler.
void registerFighterComponents();

}  // namespace rr
