// Registers every component class of the game with the reflection registry,
// so that content can name them.
#include "app/runtime.h"
#include "platform/core/reflect.h"

#include "match/gamecontrol.h"
#include "platform/ui/ui.h"
#include "touch/touch.h"

namespace rr {

void registerGameComponents() {
  registerUiComponents();
  registerTouchComponents();
  registerComponent<gamecontrol>("gamecontrol");
}

}  // namespace rr
