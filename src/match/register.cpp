#include "match/register.h"

#include "match/gamecontrol.h"
#include "platform/core/reflect.h"

namespace rr {

void registerMatchComponents() { registerComponent<gamecontrol>("gamecontrol"); }

}  // namespace rr
