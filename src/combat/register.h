// The hit detectors' component classes.
#pragma once

namespace rr {

// Registers ImpactContact and botimpactContact.
void registerCombatComponents();

}  // namespace rr
