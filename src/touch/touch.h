// The on-screen touch controls: registration of their component classes.
#pragma once

namespace rr {

// Registers PressHandler, hoverbutton and the HUD's energy bar.
void registerTouchComponents();

}  // namespace rr
