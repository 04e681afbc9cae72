/*
 * Does the same for the Blue fighter, whose registered names all differ from Red's, some only in
 * spelling or case.
 */
#include "frontend/menu_char_control2.h"

namespace rr {

void menu_char_control2::reflect(Reflect<menu_char_control2>& r) {
  using T = menu_char_control2;
  r.inherit<DemoSparring>()
      .field("tovplayer2", &T::tovplayer2)
      .field("root2", &T::root2)
      .field("whatplayerwin", &T::whatplayerwin)
      .range(0, 2)
      .field("punchsource", &T::punchsource)
      .field("punchsounds", &T::punchsounds);
}

}  // namespace rr
