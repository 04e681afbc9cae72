/*
 * Registers both hit detectors under names equal to their C++ class names.
 */
#include "combat/register.h"

#include "combat/ImpactContact.h"
#include "combat/botimpactContact.h"

namespace rr {

void registerCombatComponents() {
  registerComponent<ImpactContact>("ImpactContact");
  registerComponent<botimpactContact>("botimpactContact");
}

}  // namespace rr
