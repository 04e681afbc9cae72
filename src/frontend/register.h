// The front end's component classes.
#pragma once

namespace rr {

// Registers introscript, DontDestroy, menuControl, settingsPanel,
// menu_char_control, menu_char_control2 and tarafmove (the swaying
// decorations).
void registerFrontendComponents();

}  // namespace rr
