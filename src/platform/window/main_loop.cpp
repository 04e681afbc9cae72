#include "platform/window/main_loop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rr {

namespace {
struct Loop {
  std::function<bool()> frame;
  std::function<int()> done;
};

int plainLoop(Loop& loop) {
  while (loop.frame()) {
  }
  return loop.done();
}

#ifdef __EMSCRIPTEN__
void browserFrame(void* arg) {
  auto* loop = static_cast<Loop*>(arg);
  if (loop->frame()) return;
  emscripten_cancel_main_loop();
  const int status = loop->done();
  delete loop;
  emscripten_force_exit(status);
}
#endif
}  // namespace

int runMainLoop(bool windowed, std::function<bool()> frame, std::function<int()> done) {
  auto loop = std::make_unique<Loop>(Loop{std::move(frame), std::move(done)});
#ifdef __EMSCRIPTEN__
  if (windowed) {
    // The browser's animation frames (0: as often as the display refreshes).
    // The loop is the browser's from here: main() is left at once (with an
    // unwind that skips the rest of it), and the loop state lives on.
    emscripten_set_main_loop_arg(browserFrame, loop.release(), 0, 1);
    return 0;
  }
#else
  (void)windowed;
#endif
  return plainLoop(*loop);
}

void firstFrameShown() {
#ifdef __EMSCRIPTEN__
  EM_ASM(if (Module["onFirstFrame"]) Module["onFirstFrame"]());
#endif
}

}  // namespace rr
