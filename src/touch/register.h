// The on-screen touch controls' component classes, registered under the names
// content uses.
#pragma once

namespace rr {

// Registers PressHandler, hoverbutton and the HUD's energy bar.
void registerTouchComponents();

}  // namespace rr
