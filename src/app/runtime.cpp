#include "app/runtime.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "app/options.h"
#include "app/register.h"
#include "platform/audio/audio.h"
#include "platform/audio/device.h"
#include "platform/content/loader.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/events.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/render/components.h"
#include "platform/services/ads.h"
#include "platform/services/feedback.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "sounds/sounds.h"

namespace rr {

struct Runtime::Impl : FrameHooks {
  explicit Impl(const std::string& contentDir) : lib(contentDir) {}
  ContentLibrary lib;
  BuildSettings build;
  KeyScript keys;
  bool hasKeys = false;
  std::unique_ptr<std::ofstream> eventsFile;
  std::vector<std::string> sets;
  bool firstLoad = true;
  bool quitDone = false;
  std::unique_ptr<Window> window;
  // When the start-up began; the first frame logs how long it took.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  bool firstFrameDone = false;

  void beginTick() override {
    // What the window queued since the last tick, then the key script.
    Input::beginTick();
    if (hasKeys) keys.apply(Time::timeAsDouble());
  }
  void pointerEvents() override {
    // Pointers queued by the window or by a test reach the widgets here.
    UiSystem::get().deliverPointerEvents();
  }
  void render() override {
    if (window) window->render();
    updateAudioDevice();  // sources' volume and mute, listener volume
  }
  bool drawsScene() const override { return window != nullptr; }
  bool quitRequested() override { return window && window->quitRequested(); }
};

Runtime::Runtime(RunOptions options) : opts_(std::move(options)) {
  std::string dir = opts_.contentDir.empty() ? std::string(RR_CONTENT_DIR) : opts_.contentDir;
  impl_ = std::make_unique<Impl>(dir);
  // A start that fails leaves no engine state or event stream behind.
  struct Undo {
    bool armed = true;
    ~Undo() {
      if (!armed) return;
      Engine::get().reset();
      events::setStream(nullptr);
    }
  } undo;
  Engine& e = Engine::get();
  e.reset();
  Input::reset();
  AudioListener::setVolume(1);
  log::setVerbose(opts_.verbose);
  random().reseed(opts_.seed);

  if (opts_.eventsPath == "-") {
    events::setStream(&std::cout);
  } else if (!opts_.eventsPath.empty()) {
    errno = 0;
    impl_->eventsFile = std::make_unique<std::ofstream>(opts_.eventsPath);
    if (!*impl_->eventsFile)
      throw std::runtime_error("cannot write events to " + clipText(opts_.eventsPath, 300) +
                               (errno ? std::string(": ") + std::strerror(errno) : std::string()));
    events::setStream(impl_->eventsFile.get());
  } else {
    events::setStream(nullptr);
  }

  if (!opts_.keys.empty()) {
    impl_->keys = KeyScript::parse(opts_.keys);
    impl_->hasKeys = true;
  }

  buildSoundLibrary();
  registerGameComponents();
  AdService::select(opts_.ads);
  resetCameraShake();

  Prefs::get().open(opts_.dataDir);

  try {
    impl_->build = impl_->lib.loadBuild();
  } catch (const ContentError& err) {
    throw std::runtime_error(err.what());
  }
  e.setBuildOrder(impl_->build.scenes);
  e.setLayers(impl_->build.layers);
  PhysicsSettings ps;
  ps.gravity = impl_->build.gravity;
  ps.ignoredLayerPairs = impl_->build.ignoreCollisions;
  startPhysics(ps);

  impl_->sets = opts_.sets;
  Impl* im = impl_.get();
  e.setSceneLoader([im](Engine& eng, const std::string& name) {
    im->lib.loadScene(eng, name);
    for (const std::string& s : im->sets) {
      // Later scenes may not hold every object a --set names; the first must.
      try {
        ContentLibrary::applySet(eng, s);
      } catch (const ContentError& err) {
        if (im->firstLoad) throw OptionError(err.what());
      }
    }
    im->firstLoad = false;
    events::emit("scene", {{"name", name}});
  });
  e.setFrameHooks(impl_.get());

  if (!opts_.headless) {
    // The window first: with no display the run ends here (NoDisplayError,
    // exit status 2) before any sound device is tried.
    WindowOptions wo;
    wo.width = opts_.width;
    wo.height = opts_.height;
    wo.screenshotPath = opts_.screenshot;
    // F12 screenshots go beside the stored preferences.
    if (!Prefs::get().filePath().empty())
      wo.snapshotDir = (std::filesystem::path(Prefs::get().filePath()).parent_path() / "screenshots").string();
    wo.fps = opts_.fps;
    std::string why;
    impl_->window = Window::open(wo, why);
    if (!impl_->window) throw std::runtime_error(why);
    startAudioDeviceBeside();
  }

  std::string first = opts_.scene.empty() ? impl_->build.scenes.front() : opts_.scene;
  if (!impl_->lib.hasScene(first))
    throw OptionError("--scene " + clipText(first) + ": no such scene (no " + clipText(dir, 300) + "/scenes/" +
                      clipText(first) + ".json)");
  try {
    e.loadSceneNow(first);
  } catch (const ContentError& err) {
    throw std::runtime_error(err.what());
  }
  undo.armed = false;
}

void Runtime::quit() {
  if (impl_->quitDone) return;
  impl_->quitDone = true;
  Engine::get().quit();
}

Runtime::~Runtime() {
  Engine& e = Engine::get();
  quit();
  e.reset();
  stopPhysics();
  impl_->window.reset();
  if (!opts_.headless) stopAudioDevice();
  events::setStream(nullptr);
}

void Runtime::frame() { frame({}); }

void Runtime::frame(const std::function<bool()>& stopBefore) {
  // One displayed frame: 1 / fps of real time on the fixed clock, the
  // measured time in a window; it runs the ticks that time produced.
  double dt = 1.0 / opts_.fps;
  if (impl_->window && !opts_.headless) {
    dt = impl_->window->waitFrame();
    impl_->window->pollEvents();
  }
  try {
    Engine::get().runFrame(dt, stopBefore);
  } catch (const ContentError& err) {
    throw std::runtime_error(err.what());
  }
  if (!impl_->firstFrameDone) {
    // The start-up benchmark (bench/startup) times the program to this line.
    impl_->firstFrameDone = true;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - impl_->started).count();
    char line[96];
    std::snprintf(line, sizeof line, "first frame %s %.1f ms after the start-up began", impl_->window ? "drawn" : "run",
                  ms);
    log::info(line);
  }
}

void Runtime::runFrames(int64_t n) {
  for (int64_t i = 0; i < n; ++i) frame();
}

void Runtime::runSeconds(double s) {
  double end = Time::timeAsDouble() + s - 1e-9;
  auto reached = [end] { return Time::timeAsDouble() >= end; };
  int64_t guard = 0;
  while (!reached() && guard++ < 100000000) frame(reached);
}

int Runtime::run() {
  Engine& e = Engine::get();
  std::function<bool()> stop;
  if (opts_.seconds) {
    double end = *opts_.seconds;
    stop = [end] { return Time::timeAsDouble() + 1e-9 >= end; };
  }
  for (;;) {
    if (opts_.frames && static_cast<int64_t>(e.displayFrameCount()) >= *opts_.frames) break;
    if (stop && stop()) break;
    if (impl_->quitRequested()) break;
    frame(stop);
    // An event stream cut short is a failed run: nothing after the gap
    // would be worth having.
    if (events::failed()) throw std::runtime_error(eventsFailure());
  }
  // The frame the run promised; a screenshot that could not be saved is
  // one error line (the window says why) and a failed run.
  if (impl_->window && !opts_.screenshot.empty() && !impl_->window->saveScreenshot(opts_.screenshot)) return 1;
  return 0;
}

std::string Runtime::eventsFailure() const {
  return "cannot write events to " +
         (opts_.eventsPath == "-" ? std::string("stdout") : clipText(opts_.eventsPath, 300)) + ": " +
         events::failureReason();
}

void Runtime::finishEvents() {
  if (opts_.eventsPath.empty()) return;
  if (!events::failed()) {
    auto why = [] { return std::string(errno ? std::strerror(errno) : "the stream took no more"); };
    errno = 0;
    if (impl_->eventsFile) {
      impl_->eventsFile->close();
      if (impl_->eventsFile->fail()) {
        events::setStream(nullptr);
        throw std::runtime_error("cannot write events to " + clipText(opts_.eventsPath, 300) + ": " + why());
      }
    } else {
      std::cout.flush();
      if (!std::cout || std::fflush(stdout) != 0) {
        events::setStream(nullptr);
        throw std::runtime_error("cannot write events to stdout: " + why());
      }
    }
  }
  if (events::failed()) {
    std::string why = eventsFailure();
    events::setStream(nullptr);
    throw std::runtime_error(why);
  }
  events::setStream(nullptr);
}

void Runtime::set(const std::string& setting) {
  try {
    ContentLibrary::applySet(Engine::get(), setting);
  } catch (const ContentError& err) {
    throw std::runtime_error(err.what());
  }
}

}  // namespace rr
