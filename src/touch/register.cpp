/*
 * Binds five component classes to strings spelled like the class names; content looks them up by
 * string, so a renamed class must keep its old string.
 */
#include "touch/register.h"

#include "platform/core/reflect.h"
#include "touch/OnScreenButtons.h"
#include "touch/PressHandler.h"
#include "touch/buttonmanager.h"
#include "touch/energybar.h"
#include "touch/hoverbutton.h"

namespace rr {

void registerTouchComponents() {
  registerComponent<PressHandler>("PressHandler");
  registerComponent<hoverbutton>("hoverbutton");
  registerComponent<energybar>("energybar");
  registerComponent<buttonmanager>("buttonmanager");
  registerComponent<OnScreenButtons>("OnScreenButtons");
}

}  // namespace rr
