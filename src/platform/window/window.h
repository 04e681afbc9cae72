// The window backend: an SDL2 window with OpenGL rendering, keyboard, mouse,
// touch and game-controller input. Headless runs have none.
//
// Each displayed frame the window queues input for the game's ticks: keys by
// the game's names and mouse axes to rr::Input, pointers for the UI (mouse id
// 0, touch fingers 1 and up, in window pixels); it applies cursor lock and
// visibility. render() draws the scene and the UI's draw list. F11 toggles
// desktop full screen; F12 saves a screenshot (see snapshotDir).
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>

namespace rr {

struct WindowOptions {
  int width = 1280, height = 720;
  // Render without a visible window (SDL's offscreen driver, GL over EGL).
  // A screenshot run with no display does so on its own.
  bool offscreen = false;
  std::string screenshotPath;  // PNG written at exit
  // F12 saves the next frame here as shot-001.png, shot-002.png, … (the
  // folder is made when needed); empty: F12 does nothing.
  std::string snapshotDir;
  std::string title = "Ragdoll Ring";
  // The window's icon, a PNG in memory (the program carries the game's
  // own); empty: the desktop's default.
  std::span<const unsigned char> iconPng;
  // Screenshot runs draw this many frames per second of the fixed clock
  // whatever the machine's speed, so a frame count always shows the same moment.
  int fps = 60;
};

// There is no display to open a window on (and the run asked for a visible
// one): the program says so in one line and exits with status 2.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~NoDisplayError() override;
};

class Window {
 public:
  virtual ~Window() = default;
  // Opens the window; on failure returns null and a one-line reason. Throws
  // NoDisplayError when there is no display and no screenshot was asked for.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  // Queues what arrived since the last poll (keys to rr::Input, pointers to
  // the UI); the game ticks take it in order.
  virtual void pollEvents() = 0;
  virtual void render() = 0;
  virtual bool quitRequested() = 0;
  // Waits for the next frame and returns the real time it should run, in
  // seconds: the measured frame time, smoothed so that uneven frames still
  // move the game evenly; 1 / fps in screenshot runs.
  virtual double waitFrame() = 0;
  // Saves the last rendered frame (renders one if none was) as PNG.
  virtual bool saveScreenshot(const std::string& path) = 0;

  // Size of the window in UI pixels and of its drawable in device pixels.
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual int drawableWidth() const = 0;
  virtual int drawableHeight() const = 0;
  // Which GL the window runs ("OpenGL 4.5 core, llvmpipe ...") and whether
  // frames wait for the display's refresh.
  virtual std::string glDescription() const = 0;
  virtual bool vsync() const = 0;
  // Mean wall time of render() over the frames so far, in milliseconds.
  virtual double meanRenderMs() const = 0;
};

}  // namespace rr
