// The on-screen touch controls: registration of their component classes.
#pragma once

namespace rr {

// Registers PressHandler, hoverbutton, the HUD's energy bar and the fight
// scenes' button router.
void registerTouchComponents();

}  // namespace rr
