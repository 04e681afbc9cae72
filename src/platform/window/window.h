// The window backend: an SDL2 window with OpenGL rendering, sound output and
// pointer/keyboard input. Headless runs have none.
#pragma once

#include <memory>
#include <string>

namespace rr {

struct WindowOptions {
  int width = 1280, height = 720;
  bool offscreen = false;      // render without a visible window (screenshots)
  std::string screenshotPath;  // PNG written at exit
  std::string title = "Ragdoll Ring";
};

class Window {
 public:
  virtual ~Window() = default;
  // Opens the window; on failure returns null and a one-line reason.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  virtual void pollEvents() = 0;     // keys and pointers for this frame
  virtual void pointerEvents() = 0;  // routes pointers to UI widgets
  virtual void render() = 0;
  virtual bool quitRequested() = 0;
  // Wall time of the last frame in seconds (for the fixed-step loop).
  virtual double waitFrame() = 0;
  virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace rr
