// The fighters' component classes, registered under the names content uses.
#pragma once

namespace rr {

// TovController, botController, FeetContact, HandContact, BackForceControl,
// FighterSampler.
void registerFighterComponents();

}  // namespace rr
