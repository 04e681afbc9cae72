// The program's frame loop as the platform wants it run. On the desktop it
// is a plain loop. In a browser the page must never be held up: a windowed
// game's frames are called by the browser, once per display refresh
// (emscripten's main loop over requestAnimationFrame), and the program's
// main() has returned by then.
//
//   runMainLoop(windowed, [&] { return runtime.step(); }, [&] { return endOfRun(); });
#pragma once

#include <functional>

namespace rr {

// Calls `frame` until it returns false, then `done` once; returns what done
// returned. In a browser with a window, returns at once instead (0) and the
// browser calls `frame`; after `done` the program ends with its status.
// Whatever both need must then outlive main() (keep it in the functions).
// An exception out of either is for `done`'s caller to catch: wrap them.
int runMainLoop(bool windowed, std::function<bool()> frame, std::function<int()> done);

// The first frame is on screen: in a browser the page lifts its loading
// bar and offers the start. Nothing elsewhere.
void firstFrameShown();

}  // namespace rr
