/*
 * Ties each brain class to the string name that content uses for it.
 */
#include "bot/register.h"

#include "bot/BoxerBrain.h"
#include "bot/botControl.h"
#include "platform/core/reflect.h"

namespace rr {

void registerBotComponents() {
  registerComponent<botControl>("botControl");
  registerComponent<BoxerBrain>("BoxerBrain");
}

}  // namespace rr
