/*
 * Enters the computer fighter's body and its brain in the component registry, each under its class
 * name.
 */
#include "bot/register.h"

#include "bot/botControl.h"
#include "bot/botController.h"
#include "platform/core/reflect.h"

namespace rr {

void registerBotComponents() {
  registerComponent<botController>("botController");
  registerComponent<botControl>("botControl");
}

}  // namespace rr
