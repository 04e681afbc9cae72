// Registers every component class of the game with the reflection registry,
// so that content can name them.
#include "app/runtime.h"
#include "platform/core/reflect.h"

#include "match/gamecontrol.h"

namespace rr {

void registerGameComponents() {
  registerComponent<gamecontrol>("gamecontrol");
}

}  // namespace rr
