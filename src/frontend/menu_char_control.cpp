/*
 * Registers the Red fighter's own fields on top of those DemoSparring registers; links() hands
 * these same fields to the base.
 */
#include "frontend/menu_char_control.h"

namespace rr {

void menu_char_control::reflect(Reflect<menu_char_control>& r) {
  using T = menu_char_control;
  r.inherit<DemoSparring>()
      .field("tovplayer1", &T::tovplayer1)
      .field("root1", &T::root1)
      .field("whatplaerwin", &T::whatplaerwin)
      .range(0, 2)
      .field("punchSource", &T::punchSource)
      .field("punchSounds", &T::punchSounds);
}

}  // namespace rr
