// The hit detectors' component classes.
#pragma once

namespace rr {

// Registers ImpactContact.
void registerCombatComponents();

}  // namespace rr
