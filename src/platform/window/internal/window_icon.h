// The window's icon, set from a PNG in memory: SDL gives it to the desktop
// (on X11 the window's _NET_WM_ICON), which shows it in the task bar and the
// task switcher.
#pragma once

#include <span>

struct SDL_Window;

namespace rr {

// Sets `png` as the window's icon; an empty one leaves the desktop's
// default. A PNG that does not decode is one warning, and no icon.
void setWindowIcon(SDL_Window* window, std::span<const unsigned char> png);

}  // namespace rr
