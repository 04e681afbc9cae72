// The SDL2 + OpenGL window behind rr::Window. Internal to the window
// module: it names SDL types. Its parts are defined in sdl_window.cpp (the
// window, its GL context, the frame), events.cpp (keys, mouse, touch),
// controllers.cpp (game controllers) and screenshots.cpp.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/pads.h"
#include "platform/render/internal/image.h"
#include "platform/render/internal/renderer.h"
#include "platform/services/feedback.h"
#include "platform/window/internal/frame_clock.h"
#include "platform/window/internal/pointer_ids.h"
#include "platform/window/window.h"

namespace rr {

class SdlWindow final : public Window {
 public:
  ~SdlWindow() override;
  bool create(const WindowOptions& o, bool offscreenDriver, std::string& error);

  void pollEvents() override;
  void render() override;
  bool quitRequested() override { return quit_; }
  double waitFrame() override;
  bool saveScreenshot(const std::string& path) override;
  int width() const override { return winW_; }
  int height() const override { return winH_; }
  int drawableWidth() const override { return drawW_; }
  int drawableHeight() const override { return drawH_; }
  std::string glDescription() const override { return glInfo_; }
  bool vsync() const override { return vsync_; }
  double meanRenderMs() const override { return frames_ ? renderSeconds_ * 1000.0 / static_cast<double>(frames_) : 0; }

 private:
  void refreshSize();
  void applyCursor();
  void toggleFullscreen();
  void pointerDown(int id, float x, float y);
  void pointerMove(int id, float x, float y);
  void pointerUp(int id, float x, float y);
  // Game controllers (controllers.cpp): each open one in the slot it was given.
  bool rumblePads(const RumbleRequest& r);
  void padAdded(int deviceIndex);
  void padRemoved(SDL_JoystickID id);
  int padSlot(SDL_JoystickID id) const;
  void openWaitingPads();
  void startControllers();
  void padButton(SDL_JoystickID id, Uint8 button, bool down);
  void padAxis(SDL_JoystickID id, Uint8 axis, Sint16 value);
  void joystickAdded(int deviceIndex);
  void saveSnapshot();  // screenshots.cpp

  SDL_Window* win_ = nullptr;
  SDL_GLContext ctx_ = nullptr;
  std::unique_ptr<gfx::Renderer> renderer_;
  bool offscreen_ = false;  // no visible window: nothing to swap
  bool fixedClock_ = false;
  double fixedStep_ = 1.0 / 60;
  bool vsync_ = false;
  double refreshSeconds_ = 1.0 / 60;
  bool quit_ = false;
  bool controllersUp_ = false;
  bool controllersTried_ = false;
  int winW_ = 0, winH_ = 0, drawW_ = 0, drawH_ = 0;
  std::string glInfo_;
  uint64_t lastTick_ = 0;
  FrameSmoother smoother_;
  bool haveFrame_ = false;
  std::string snapshotDir_;
  bool snapshotWanted_ = false;
  // A visible window's picture is gone once swapped, so a frame a screenshot
  // may want is read before the swap: every frame of a run that saves one at
  // its end, the next one for an F12 snapshot.
  bool keepEveryFrame_ = false, keepNext_ = false;
  Image kept_;
  uint64_t keptFrame_ = 0;  // frames_ when kept_ was read (0: none)
  uint64_t frames_ = 0;
  double renderSeconds_ = 0;
  bool lockApplied_ = false, visibleApplied_ = true;
  bool mouseDown_ = false;
  float mouseX_ = 0, mouseY_ = 0;
  FingerIds fingers_;
  std::vector<int> swallowed_;  // pointers whose press closed an advert
  SDL_GameController* pads_[Pads::kSlots] = {};
  std::vector<SDL_JoystickID> unmappedTold_;  // joysticks told to have no mapping
};

// Whether the folder of a screenshot to be written at exit can take it.
bool screenshotFolderWritable(const std::string& path, std::string& error);

}  // namespace rr
