// The SDL2 + OpenGL window.
#include <SDL.h>

#include <unistd.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/input/pads.h"
#include "platform/log/log.h"
#include "platform/render/internal/gl.h"
#include "platform/render/internal/image.h"
#include "platform/render/internal/renderer.h"
#include "platform/services/ads.h"
#include "platform/services/feedback.h"
#include "platform/ui/ui.h"
#include "platform/window/internal/frame_clock.h"
#include "platform/window/internal/pointer_ids.h"
#include "platform/window/internal/window_icon.h"
#include "platform/window/window.h"

namespace rr {

namespace {

// Mouse axes read like the usual game-engine default: a tenth of a unit per
// pixel moved, positive to the right and up.
constexpr float kMouseAxisPerPixel = 0.1f;

// The game's name of a key: SDL's name of the key's position, lower case
// ("c", "left", "escape", "space", "return", "left shift", "f1", "1").
// Positions, not layout letters, so the punch keys stay where they are on
// any keyboard layout.
std::string keyName(SDL_Scancode sc) { return Input::keyNameOfCode(static_cast<int>(sc)); }

// SDL's game-controller buttons and axes as the game's pad names.
bool padButtonOf(Uint8 b, PadButton& out) {
  static constexpr std::pair<SDL_GameControllerButton, PadButton> kButtons[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::A},
      {SDL_CONTROLLER_BUTTON_B, PadButton::B},
      {SDL_CONTROLLER_BUTTON_X, PadButton::X},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
      {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
  };
  for (auto [sdl, pad] : kButtons)
    if (sdl == b) {
      out = pad;
      return true;
    }
  return false;
}

bool padAxisOf(Uint8 a, PadAxis& out) {
  static constexpr std::pair<SDL_GameControllerAxis, PadAxis> kAxes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
      {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
      {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX},
      {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger},
  };
  for (auto [sdl, pad] : kAxes)
    if (sdl == a) {
      out = pad;
      return true;
    }
  return false;
}

bool isOffscreenDriver(const char* drv) {
  return drv && (std::strcmp(drv, "offscreen") == 0 || std::strcmp(drv, "dummy") == 0);
}

// glReleaseShaderCompiler is core in GL ES and in GL 4.1; a 3.3 core context
// has it with GL_ARB_ES2_compatibility (glad loads it for ES alone). The
// renderer calls it once its programs are built.
void loadReleaseShaderCompiler() {
  GLint n = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &n);
  for (GLint i = 0; i < n; ++i) {
    const char* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (ext && std::strcmp(ext, "GL_ARB_ES2_compatibility") == 0) {
      glad_glReleaseShaderCompiler =
          reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(SDL_GL_GetProcAddress("glReleaseShaderCompiler"));
      return;
    }
  }
}

// Keeps the GL driver's libraries loaded for the rest of the program once a
// context has brought them in. A window opened again (tests do) finds them
// ready, and a leak checker at exit still sees the driver's own caches as
// reachable instead of as leaks from an unloaded library.
void pinGlDriver() {
#if defined(__linux__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (!name || !*name) return 0;
        std::string n = name;
        if (n.find("_dri.so") != std::string::npos || n.find("_mesa.so") != std::string::npos ||
            n.find("libgallium") != std::string::npos || n.find("libLLVM") != std::string::npos ||
            n.find("libglapi") != std::string::npos)
          dlopen(name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
#endif
}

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
  bool rumblePads(const RumbleRequest& r);
  // Game controllers: each open one in the slot it was given.
  void padAdded(int deviceIndex);
  void padRemoved(SDL_JoystickID id);
  int padSlot(SDL_JoystickID id) const;
  void openWaitingPads();
  void startControllers();
  void saveSnapshot();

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

SdlWindow::~SdlWindow() {
  setRumbleHandler({});
  if (ctx_) {
    SDL_GL_MakeCurrent(win_, ctx_);
    renderer_.reset();
    SDL_GL_DeleteContext(ctx_);
  }
  if (win_) {
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_DestroyWindow(win_);
  }
  for (int i = 0; i < Pads::kSlots; ++i)
    if (pads_[i]) {
      SDL_GameControllerClose(pads_[i]);
      Pads::queueDisconnect(i);
    }
  if (controllersUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (frames_) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "window: %llu frames, render %.1f ms a frame on average",
                  static_cast<unsigned long long>(frames_), meanRenderMs());
    log::info(buf);
  }
}

bool SdlWindow::create(const WindowOptions& o, bool offscreenDriver, std::string& error) {
  offscreen_ = offscreenDriver;
  fixedClock_ = !o.screenshotPath.empty() || o.offscreen;
  fixedStep_ = 1.0 / std::clamp(o.fps, 1, 1000);
  snapshotDir_ = o.snapshotDir;
  keepEveryFrame_ = !o.screenshotPath.empty() && !offscreen_;

  // Desktop GL 3.3 core first, then OpenGL ES 3.0 (RR_GL=es tries ES only).
  const char* want = std::getenv("RR_GL");
  bool esOnly = want && std::strcmp(want, "es") == 0;
  struct Attempt {
    bool es;
    int major, minor;
  };
  std::vector<Attempt> attempts;
  if (!esOnly) attempts.push_back({false, 3, 3});
  attempts.push_back({true, 3, 0});
  std::string why;
  bool es = false;
  for (const Attempt& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    if (!a.es) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the scene draws straight into the window
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
    win_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!win_) {
      why = std::string("cannot create the window: ") + SDL_GetError();
      continue;
    }
    ctx_ = SDL_GL_CreateContext(win_);
    if (ctx_) {
      int version = a.es ? gladLoadGLES2(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))
                         : gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress));
      int need = a.major * 10000 + a.minor;
      int got = GLAD_VERSION_MAJOR(version) * 10000 + GLAD_VERSION_MINOR(version);
      if (version && got >= need) {
        es = a.es;
        if (!es) loadReleaseShaderCompiler();
        break;
      }
      why = std::string("the GL context is too old for ") + (a.es ? "OpenGL ES 3.0" : "OpenGL 3.3");
      SDL_GL_DeleteContext(ctx_);
      ctx_ = nullptr;
    } else {
      why = std::string("no ") + (a.es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " context: " + SDL_GetError();
    }
    SDL_DestroyWindow(win_);
    win_ = nullptr;
  }
  if (!ctx_) {
    error = why;
    return false;
  }
  setWindowIcon(win_, o.iconPng);
  pinGlDriver();
  std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  glInfo_ = (version.rfind("OpenGL ES", 0) == 0 ? version : std::string(es ? "OpenGL ES " : "OpenGL ") + version) +
            ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));

  // Wait for the display's refresh where the driver can (adaptive first);
  // otherwise waitFrame() paces the loop itself.
  if (!fixedClock_ && !offscreen_) {
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync_) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(win_, &mode) == 0 && mode.refresh_rate >= 24)
      refreshSeconds_ = 1.0 / mode.refresh_rate;
  } else {
    SDL_GL_SetSwapInterval(0);
  }

  renderer_ = gfx::Renderer::create(es, error);
  if (!renderer_) return false;

  // Game controllers start once the first frame is on screen (startControllers).
  setRumbleHandler([this](const RumbleRequest& r) { return rumblePads(r); });

  refreshSize();
  UiSystem::get().setScreenSize(winW_, winH_);
  log::info("window: " + glInfo_ + (vsync_ ? ", vsync" : (fixedClock_ ? ", fixed frame clock" : ", paced")) +
            (offscreen_ ? ", offscreen" : ""));
  return true;
}

// SDL's game-controller mappings (its own database, plus the
// SDL_GAMECONTROLLERCONFIG variable and SDL_GAMECONTROLLERCONFIG_FILE, which
// SDL reads itself). Started by the first poll after the first frame, which
// needs no pad and shows a few milliseconds sooner; pads already plugged in
// come as added events in that same poll.
void SdlWindow::startControllers() {
  controllersTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) controllersUp_ = true;
  else log::warn(std::string("game controllers: ") + SDL_GetError());
}

void SdlWindow::refreshSize() {
  SDL_GetWindowSize(win_, &winW_, &winH_);
  SDL_GL_GetDrawableSize(win_, &drawW_, &drawH_);
  if (drawW_ <= 0 || drawH_ <= 0) {
    drawW_ = winW_;
    drawH_ = winH_;
  }
}

void SdlWindow::toggleFullscreen() {
  bool full = (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(win_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  refreshSize();
}

void SdlWindow::applyCursor() {
  bool lock = Input::cursorLocked(), visible = Input::cursorVisible();
  if (lock != lockApplied_) {
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    lockApplied_ = lock;
  }
  if (visible != visibleApplied_) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    visibleApplied_ = visible;
  }
}

void SdlWindow::pointerDown(int id, float x, float y) {
  if (AdService::get().takeTap(x, y)) {
    swallowed_.push_back(id);
    return;
  }
  UiSystem::get().pointerDown(id, x, y);
}

void SdlWindow::pointerMove(int id, float x, float y) {
  if (std::find(swallowed_.begin(), swallowed_.end(), id) != swallowed_.end()) return;
  UiSystem::get().pointerMove(id, x, y);
}

void SdlWindow::pointerUp(int id, float x, float y) {
  auto it = std::find(swallowed_.begin(), swallowed_.end(), id);
  if (it != swallowed_.end()) {
    swallowed_.erase(it);
    return;
  }
  UiSystem::get().pointerUp(id, x, y);
}

bool SdlWindow::rumblePads(const RumbleRequest& r) {
  bool any = false;
  auto level = static_cast<Uint16>(std::clamp(r.strength, 0.0f, 1.0f) * 65535.0f);
  auto ms = static_cast<Uint32>(std::clamp(r.seconds, 0.0f, 10.0f) * 1000.0f);
  for (int i = 0; i < Pads::kSlots; ++i)
    if (pads_[i] && (r.player == 0 || Pads::player(i) == r.player))
      any = SDL_GameControllerRumble(pads_[i], level, level, ms) == 0 || any;
  return any;
}

int SdlWindow::padSlot(SDL_JoystickID id) const {
  for (int i = 0; i < Pads::kSlots; ++i)
    if (pads_[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) return i;
  return -1;
}

// A pad takes the lowest free slot; with both taken it waits, unopened,
// until one is pulled out.
void SdlWindow::padAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (padSlot(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;  // already open
  int slot = -1;
  for (int i = 0; i < Pads::kSlots && slot < 0; ++i)
    if (!pads_[i]) slot = i;
  const char* devName = SDL_GameControllerNameForIndex(deviceIndex);
  std::string name = devName ? devName : "game controller";
  if (slot < 0) {
    log::info("game controller: " + name + " waits (two pads are in use)");
    return;
  }
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log::warn("game controller: " + name + " cannot be opened: " + SDL_GetError());
    return;
  }
  pads_[slot] = c;
  Pads::queueConnect(slot, name);
  log::info("game controller: " + name + " plays as pad " + std::to_string(slot + 1));
}

void SdlWindow::padRemoved(SDL_JoystickID id) {
  int slot = padSlot(id);
  if (slot < 0) return;
  SDL_GameControllerClose(pads_[slot]);
  pads_[slot] = nullptr;
  Pads::queueDisconnect(slot);
  log::info("game controller: pad " + std::to_string(slot + 1) + " pulled out");
  openWaitingPads();
}

void SdlWindow::openWaitingPads() {
  for (int d = 0; d < SDL_NumJoysticks(); ++d) padAdded(d);
}

void SdlWindow::pollEvents() {
  if (haveFrame_ && !controllersTried_) startControllers();
  // With this hint SDL reports the mouse as a touch finger as well; the
  // finger is then the pointer and the mouse buttons are left out.
  bool mouseIsTouch = SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE) == SDL_TRUE;
  float dx = 0, dy = 0;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          refreshSize();
          UiSystem::get().setScreenSize(winW_, winH_);
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys released while another window had the focus never arrive.
          Input::queueReleaseAll();
          if (mouseDown_) {
            pointerUp(0, mouseX_, mouseY_);
            mouseDown_ = false;
          }
        }
        break;
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (ev.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
        if (ev.key.keysym.scancode == SDL_SCANCODE_F12 && !snapshotDir_.empty()) snapshotWanted_ = true;
        Input::queueKey(keyName(ev.key.keysym.scancode), true);
        break;
      case SDL_KEYUP: Input::queueKey(keyName(ev.key.keysym.scancode), false); break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, reported as such
        dx += static_cast<float>(ev.motion.xrel);
        dy += static_cast<float>(ev.motion.yrel);
        if (!lockApplied_ && !mouseIsTouch) {
          mouseX_ = static_cast<float>(ev.motion.x);
          mouseY_ = static_cast<float>(ev.motion.y);
          pointerMove(0, mouseX_, mouseY_);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || mouseIsTouch || ev.button.button != SDL_BUTTON_LEFT) break;
        mouseX_ = static_cast<float>(ev.button.x);
        mouseY_ = static_cast<float>(ev.button.y);
        mouseDown_ = true;
        pointerDown(0, mouseX_, mouseY_);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || mouseIsTouch || ev.button.button != SDL_BUTTON_LEFT) break;
        mouseX_ = static_cast<float>(ev.button.x);
        mouseY_ = static_cast<float>(ev.button.y);
        if (mouseDown_) pointerUp(0, mouseX_, mouseY_);
        mouseDown_ = false;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID && !mouseIsTouch) break;
        float x = ev.tfinger.x * static_cast<float>(winW_);
        float y = ev.tfinger.y * static_cast<float>(winH_);
        FingerIds::Key key{static_cast<int64_t>(ev.tfinger.touchId), static_cast<int64_t>(ev.tfinger.fingerId)};
        if (ev.type == SDL_FINGERDOWN) {
          pointerDown(fingers_.down(key), x, y);
        } else if (ev.type == SDL_FINGERMOTION) {
          if (int id = fingers_.find(key); id > 0) pointerMove(id, x, y);
        } else {
          if (int id = fingers_.up(key); id > 0) pointerUp(id, x, y);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: padAdded(ev.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: padRemoved(ev.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b;
        int slot = padSlot(ev.cbutton.which);
        if (slot >= 0 && padButtonOf(ev.cbutton.button, b))
          Pads::queueButton(slot, b, ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        PadAxis a;
        int slot = padSlot(ev.caxis.which);
        if (slot >= 0 && padAxisOf(ev.caxis.axis, a))
          Pads::queueAxis(slot, a, static_cast<float>(ev.caxis.value) / 32767.0f);
        break;
      }
      case SDL_JOYDEVICEADDED:
        // A joystick SDL has no game-controller mapping for is not used;
        // say once how to give it one.
        if (!SDL_IsGameController(ev.jdevice.which)) {
          SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(ev.jdevice.which);
          if (std::find(unmappedTold_.begin(), unmappedTold_.end(), id) == unmappedTold_.end()) {
            unmappedTold_.push_back(id);
            const char* n = SDL_JoystickNameForIndex(ev.jdevice.which);
            log::warn(std::string("joystick ") + (n ? n : "?") +
                      " has no game-controller mapping and is not used; give it one in SDL_GAMECONTROLLERCONFIG");
          }
        }
        break;
      default: break;
    }
  }
  Input::addMouseDelta(dx * kMouseAxisPerPixel, -dy * kMouseAxisPerPixel);
  applyCursor();
}

void SdlWindow::render() {
  uint64_t start = SDL_GetPerformanceCounter();
  refreshSize();
  UiSystem& ui = UiSystem::get();
  ui.setScreenSize(winW_, winH_);
  UiDrawList list;
  ui.buildDrawList(list);
  AdService::get().drawOverlay(list, winW_, winH_);
  renderer_->renderFrame({drawW_, drawH_, winW_, winH_}, list);
  ++frames_;
  if (offscreen_) {
    glFinish();
  } else {
    if (keepEveryFrame_ || keepNext_ || snapshotWanted_) {
      keepNext_ = false;
      keptFrame_ = renderer_->readFrame(kept_) ? frames_ : 0;
    }
    SDL_GL_SwapWindow(win_);
  }
  haveFrame_ = true;
  renderSeconds_ +=
      static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
  if (snapshotWanted_) {
    snapshotWanted_ = false;
    saveSnapshot();
  }
}

// The next free shot-NNN.png of the snapshot folder.
void SdlWindow::saveSnapshot() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(snapshotDir_, ec);
  for (int n = 1; n < 10000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "shot-%03d.png", n);
    fs::path p = fs::path(snapshotDir_) / name;
    if (fs::exists(p, ec)) continue;
    if (saveScreenshot(p.string())) log::info("screenshot saved: " + p.string());
    return;
  }
  log::error("screenshots: " + snapshotDir_ + " is full");
}

double SdlWindow::waitFrame() {
  if (fixedClock_) return fixedStep_;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t now = SDL_GetPerformanceCounter();
  if (!vsync_ && lastTick_) {
    // No vsync: sleep out the rest of the display's refresh period.
    double elapsed = static_cast<double>(now - lastTick_) / freq;
    double left = refreshSeconds_ - elapsed;
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    while (static_cast<double>(SDL_GetPerformanceCounter() - lastTick_) / freq < refreshSeconds_) {
    }
    now = SDL_GetPerformanceCounter();
  }
  double measured = lastTick_ ? static_cast<double>(now - lastTick_) / freq : refreshSeconds_;
  lastTick_ = now;
  return smoother_.next(measured);
}

bool SdlWindow::saveScreenshot(const std::string& path) {
  // A visible window's last frame, unless it was kept, is drawn again (the
  // scene as it stands) and kept before it is shown.
  if (!haveFrame_ || (!offscreen_ && keptFrame_ != frames_)) {
    keepNext_ = true;
    render();
  }
  // An offscreen window never swaps: its last frame is still there to read.
  if (offscreen_) keptFrame_ = renderer_->readFrame(kept_) ? frames_ : 0;
  std::string err;
  if (keptFrame_ != frames_) err = "no frame was rendered";
  else if (savePng(path, kept_, err)) return true;
  log::error("screenshot " + path + ": " + err);
  return false;
}

}  // namespace

NoDisplayError::~NoDisplayError() = default;

// True when the desktop offers no display server at all (Linux/BSD desktops:
// neither X11 nor Wayland). SDL would otherwise try each driver in turn, and
// some print their own complaints before falling back to offscreen.
static bool noDisplayServer() {
#if defined(__linux__) || defined(__FreeBSD__)
  if (std::getenv("SDL_VIDEODRIVER")) return false;  // the user picked a driver
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return !(x && *x) && !(wl && *wl);
#else
  return false;
#endif
}

// A screenshot that could not be written at exit would be lost silently
// after the whole run: its folder is checked before anything starts.
static bool screenshotFolderWritable(const std::string& path, std::string& error) {
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    error = "cannot write the screenshot " + path + ": no folder " + dir.string();
    return false;
  }
  if (::access(dir.c_str(), W_OK) != 0) {
    error = "cannot write the screenshot " + path + ": the folder " + dir.string() + " is not writable";
    return false;
  }
  return true;
}

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  bool screenshot = !options.screenshotPath.empty();
  if (screenshot && !screenshotFolderWritable(options.screenshotPath, error)) return nullptr;
  bool noServer = noDisplayServer();
  if (noServer && !screenshot && !options.offscreen)
    throw NoDisplayError(
        "no display to open a window on (DISPLAY is not set); run with --headless, or --screenshot "
        "FILE to render offscreen");
  if (options.offscreen || (screenshot && noServer))
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (rc != 0 && screenshot && !options.offscreen) {
    // A display that does not answer: a screenshot can still be made offscreen.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (options.offscreen || screenshot) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (rc != 0) {
    std::string why = SDL_GetError();
    if (!screenshot && !options.offscreen)
      throw NoDisplayError("no display to open a window on (" + why +
                           "); run with --headless, or --screenshot FILE to render offscreen");
    error = "cannot start SDL's video: " + why;
    return nullptr;
  }
  bool offscreenDriver = isOffscreenDriver(SDL_GetCurrentVideoDriver());
  if (offscreenDriver && !screenshot && !options.offscreen) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    const char* display = std::getenv("DISPLAY");
    throw NoDisplayError(std::string("no display to open a window on (") +
                         (display && *display ? "DISPLAY does not answer" : "DISPLAY is not set") +
                         "); run with --headless, or --screenshot FILE to render offscreen");
  }
  auto w = std::make_unique<SdlWindow>();
  if (!w->create(options, offscreenDriver, error)) return nullptr;  // the destructor closes what was opened
  return w;
}

}  // namespace rr
