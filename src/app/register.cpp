// Registers every component class of the game with the reflection registry,
// so that content can name them.
#include "app/runtime.h"
#include "platform/core/reflect.h"

namespace rr {

void registerGameComponents() {
}

}  // namespace rr
