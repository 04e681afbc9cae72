// The on-screen touch controls' component classes, registered under the names
// content uses.
#pragma once

namespace rr {

// Registers PressHandler, hoverbutton, the HUD's energy bar and the fight
// scenes' button router.
void registerTouchComponents();

}  // namespace rr
