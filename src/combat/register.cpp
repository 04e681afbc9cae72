#include "combat/register.h"

#include "combat/ImpactContact.h"

namespace rr {

void registerCombatComponents() { registerComponent<ImpactContact>("ImpactContact"); }

}  // namespace rr
