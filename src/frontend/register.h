// The front end's component classes.
#pragma once

namespace rr {

// Registers introscript, DontDestroy, menuControl, settingsPanel,
// menu_char_control and menu_char_control2.
void registerFrontendComponents();

}  // namespace rr
