/*
 * Registers both match components under fixed strings, which must keep matching the names content
 * uses.
 */
#include "match/register.h"

#include "match/gamecontrol.h"
#include "match/timeControl.h"
#include "platform/core/reflect.h"

namespace rr {

void registerMatchComponents() {
  registerComponent<gamecontrol>("gamecontrol");
  registerComponent<timeControl>("timeControl");
}

}  // namespace rr
