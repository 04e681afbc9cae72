// The SDL2 + OpenGL window: opening it with its GL context, its size and
// full screen, drawing a frame and pacing the frames. Input is in events.cpp,
// game controllers in controllers.cpp, screenshots in screenshots.cpp.
#include "platform/window/internal/sdl_window.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/log/log.h"
#include "platform/render/internal/gl.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"
#include "platform/window/internal/window_icon.h"

namespace rr {

namespace {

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

}  // namespace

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
