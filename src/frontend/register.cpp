/*
 * Ties the front end's component classes to string names in one function. Each string repeats its
 * class's spelling, capitals included, but is independent of it: renaming a class leaves the
 * registered name as it was.
 */
#include "frontend/register.h"

#include "frontend/DontDestroy.h"
#include "frontend/introscript.h"
#include "frontend/menuControl.h"
#include "frontend/menu_char_control.h"
#include "frontend/menu_char_control2.h"
#include "frontend/settingsPanel.h"
#include "frontend/tarafmove.h"

namespace rr {

void registerFrontendComponents() {
  registerComponent<introscript>("introscript");
  registerComponent<DontDestroy>("DontDestroy");
  registerComponent<menuControl>("menuControl");
  registerComponent<settingsPanel>("settingsPanel");
  registerComponent<menu_char_control>("menu_char_control");
  registerComponent<menu_char_control2>("menu_char_control2");
  registerComponent<tarafmove>("tarafmove");
}

}  // namespace rr
