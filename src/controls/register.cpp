/*
 * Adds the component types to the registry under fixed names, which must stay in step with
 * content.
 */
#include "controls/register.h"

#include "controls/controlsPage.h"
#include "controls/keyHints.h"
#include "controls/padmanager.h"
#include "platform/core/reflect.h"

namespace rr {

void registerControlsComponents() {
  registerComponent<padmanager>("padmanager");
  registerComponent<keyHints>("keyHints");
  registerComponent<controlsPage>("controlsPage");
}

}  // namespace rr
