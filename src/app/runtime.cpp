#include "app/runtime.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/content_dir.h"
#include "app/options.h"
#include "app/recording.h"
#include "app/register.h"
#include "autoplay/autoplay.h"
#include "build_id.h"
#include "controls/key_bindings.h"
#include "frame/names.h"
#include "match/gamecontrol.h"
#include "matchstate/bot_level.h"
#include "matchstate/match_record.h"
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
#include "platform/window/main_loop.h"
#include "platform/window/window.h"
#include "sounds/sounds.h"
#include "window_icon.h"

namespace rr {

const char* programBuildId() { return RR_BUILD_ID; }
const char* programVersion() { return RR_VERSION; }

namespace {

namespace fs = std::filesystem;

// A recording is text of a few lines a second of play; anything far larger
// is not one.
constexpr std::uintmax_t kMaxRecordingBytes = 512ull << 20;

// Reads and checks a recording; one line (naming the file) when it cannot be played.
Recording readRecording(const std::string& path) {
  const std::string what = "cannot replay " + clipText(path, 300) + ": ";
  std::error_code ec;
  if (!fs::exists(path, ec)) throw OptionError(what + "no such file");
  if (!fs::is_regular_file(path, ec)) throw OptionError(what + "not a file");
  if (fs::file_size(path, ec) > kMaxRecordingBytes) throw OptionError(what + "far too large for a recording");
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) throw OptionError(what + "cannot read it (" + std::strerror(errno) + ")");
  std::stringstream text;
  text << in.rdbuf();  // an empty file reads as nothing, and is no recording
  Recording r;
  const std::string err = parseRecording(text.str(), r);
  // Another build may read the same inputs differently: said first.
  if (!r.version.empty() && r.version != RR_BUILD_ID)
    throw OptionError(what + "it was recorded by another build of ragdoll-ring (build " + r.version +
                      "; this is build " + RR_BUILD_ID + ")");
  if (!err.empty()) throw OptionError(what + err);
  // A recording made on a content folder of its own needs that folder.
  if (!r.contentDir.empty() && !fs::is_directory(r.contentDir, ec))
    throw OptionError(what + "its content folder " + clipText(r.contentDir, 300) +
                      " is missing (moved or deleted since the recording was made)");
  return r;
}

}  // namespace

struct Runtime::Impl : FrameHooks, Input::QueueListener, UiSystem::InputListener {
  explicit Impl(const std::string& contentDir) : lib(contentDir) {}
  ContentLibrary lib;
  BuildSettings build;
  KeyScript keys;
  bool hasKeys = false;
  // Put before an option error: names the recording a replay's options came from.
  std::string optionPrefix;
  std::unique_ptr<std::ofstream> eventsFile;
  std::vector<std::string> sets;
  bool firstLoad = true;
  bool autoplay = false;
  bool quitDone = false;
  std::unique_ptr<Window> window;
  // When the start-up began; the first frame logs how long it took.
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  bool firstFrameDone = false;
  // The run loop's stop conditions (step()), made at its first frame.
  bool loopReady = false;
  std::function<bool()> reached, limit, full, stop;
  bool arrived = false;
  bool recordingFull = false;  // a recorded run reached the longest a recording holds

  // Recording: every input as it is queued, stamped with the tick that takes it in.
  RecordingWriter recorder;
  bool recording = false;
  uint64_t droppedSeen = 0;
  // Replaying: the recorded inputs, fed before the tick they are stamped with.
  Recording replay;
  bool replaying = false;
  size_t nextInput = 0;

  static uint64_t nextTick() { return Engine::get().frameCount() + 1; }
  void record(RecordedInput in) {
    in.tick = nextTick();
    recorder.add(in);
  }
  void keyQueued(std::string_view name, bool down) override {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Key;
    in.key = std::string(name);
    in.down = down;
    record(std::move(in));
  }
  void releaseAllQueued() override {
    RecordedInput in;
    in.kind = RecordedInput::Kind::ReleaseAll;
    record(std::move(in));
  }
  void mouseDeltaAdded(float dx, float dy) override {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Mouse;
    in.x = dx;
    in.y = dy;
    record(std::move(in));
  }
  void pointerQueued(UiSystem::PointerAction action, int pointerId, float x, float y) override {
    RecordedInput in;
    in.kind = action == UiSystem::PointerAction::Down   ? RecordedInput::Kind::PointerDown
              : action == UiSystem::PointerAction::Move ? RecordedInput::Kind::PointerMove
                                                        : RecordedInput::Kind::PointerUp;
    in.id = pointerId;
    in.x = x;
    in.y = y;
    record(std::move(in));
  }
  void screenSizeChanged(int width, int height) override {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Size;
    in.width = width;
    in.height = height;
    record(std::move(in));
  }
  void stopListening() {
    Input::setQueueListener(nullptr);
    UiSystem::get().setInputListener(nullptr);
  }

  // Feeds the recorded inputs of every tick up to `tick`, in recorded order.
  void feed(uint64_t tick) {
    using K = RecordedInput::Kind;
    UiSystem& ui = UiSystem::get();
    for (; nextInput < replay.inputs.size() && replay.inputs[nextInput].tick <= tick; ++nextInput) {
      const RecordedInput& in = replay.inputs[nextInput];
      switch (in.kind) {
        case K::Size: ui.setScreenSize(in.width, in.height); break;
        case K::Key: Input::queueKey(in.key, in.down); break;
        case K::ReleaseAll: Input::queueReleaseAll(); break;
        case K::Mouse: Input::addMouseDelta(in.x, in.y); break;
        case K::PointerDown: ui.pointerDown(in.id, in.x, in.y); break;
        case K::PointerMove: ui.pointerMove(in.id, in.x, in.y); break;
        case K::PointerUp: ui.pointerUp(in.id, in.x, in.y); break;
        case K::Stall: Engine::get().dropTicks(in.ticks); break;
      }
    }
  }

  void beginTick() override {
    // A stalled frame before this tick dropped real time: recorded, as a
    // replay must drop the same before the same tick.
    if (recording && Engine::get().droppedTicks() != droppedSeen) {
      RecordedInput in;
      in.kind = RecordedInput::Kind::Stall;
      in.tick = Engine::get().frameCount();
      in.ticks = Engine::get().droppedTicks() - droppedSeen;
      droppedSeen = Engine::get().droppedTicks();
      recorder.add(in);
    }
    // What the window queued since the last tick, then the key script.
    Input::beginTick();
    if (hasKeys) keys.apply(Time::timeAsDouble());
  }
  void pointerEvents() override {
    // Pointers queued by the window or by a test reach the widgets here,
    // then the pads' moves through the menus.
    UiSystem::get().deliverPointerEvents();
    UiSystem::get().deliverPadNavigation();
  }
  void render() override {
    if (window) window->render();
    updateAudioDevice();  // sources' volume and mute, listener volume
  }
  bool drawsScene() const override { return window != nullptr; }
  // The window closed, or the game asked to close (QUIT).
  bool quitRequested() override { return (window && window->quitRequested()) || Engine::get().quitRequested(); }
};

Runtime::Runtime(RunOptions options) : opts_(std::move(options)) {
  // A replay runs the recorded run's own options.
  Recording recorded;
  if (!opts_.replayPath.empty()) {
    recorded = readRecording(opts_.replayPath);
    opts_.scene = recorded.scene;
    opts_.seed = recorded.seed;
    opts_.contentDir = recorded.contentDir;
    opts_.sets = recorded.sets;
    opts_.keys = recorded.keys;
    opts_.ads = recorded.ads;
    opts_.autoplay = recorded.autoplay;
    opts_.level = recorded.level;
    opts_.headless = true;
    opts_.fps = 60;  // one tick a frame: each tick's inputs go in before it
    opts_.seconds.reset();
    opts_.frames.reset();
    opts_.until.clear();
    opts_.recordPath.clear();
  }
  std::string dir = findContentDir(opts_.contentDir);
  impl_ = std::make_unique<Impl>(dir);
  // A bad option of a replay came from the recording: the message names it.
  const std::string recordedFrom =
      opts_.replayPath.empty() ? std::string() : "cannot replay " + clipText(opts_.replayPath, 300) + ": the recorded ";
  impl_->optionPrefix = recordedFrom;
  // A start that fails leaves no engine state, listener or event stream behind.
  Impl* im = impl_.get();
  struct Undo {
    Impl* im;
    bool armed = true;
    bool audio = false;  // the sound device is being opened beside the window
    ~Undo() {
      if (!armed) return;
      Prefs::get().dropHeldWrites();
      im->stopListening();
      Engine::get().reset();
      events::setStream(nullptr);
      // Its opening thread is joined and the device closed: a start refused
      // after the window opened (a bad --scene or --set) ends cleanly.
      if (audio) stopAudioDevice(true);
      im->window.reset();
    }
  } undo{im};
  Engine& e = Engine::get();
  e.reset();
  Input::reset();
  UiSystem::get().reset();
  AudioListener::setVolume(1);
  log::setVerbose(opts_.verbose);
  reseedRandom(opts_.seed);

  std::string hash;
  if (!opts_.replayPath.empty() || !opts_.recordPath.empty()) hash = contentFolderHash(dir);
  if (!opts_.replayPath.empty()) {
    if (hash != recorded.contentHash)
      throw OptionError("cannot replay " + clipText(opts_.replayPath, 300) +
                        ": it was recorded with other content than " + clipText(dir, 300) + " holds now");
    im->replay = std::move(recorded);
    im->replaying = true;
  }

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
    try {
      impl_->keys = KeyScript::parse(opts_.keys);
    } catch (const std::invalid_argument& err) {
      throw OptionError(recordedFrom + "--keys: " + err.what());
    }
    impl_->hasKeys = true;
  }

  buildSoundLibrary();
  registerGameComponents();
  AdService::select(opts_.ads);
  resetCameraShake();

  // A replay starts from the recorded store, kept in memory; an autoplay run
  // keeps a person's stored match and settings out of it unless a folder is given.
  if (im->replaying) Prefs::get().openInMemory(im->replay.prefs, "the recording " + clipText(opts_.replayPath, 300));
  else if (opts_.autoplay && opts_.dataDir.empty()) Prefs::get().openInMemory();
  else Prefs::get().open(opts_.dataDir);
  const std::string prefsAtStart = Prefs::get().contents();
  // Nothing reaches the store before the options and the first scene have
  // been accepted: a run refused at its start leaves it as it was.
  Prefs::get().holdWrites();
  // The level chosen for the run, stored as the menu stores it (held back
  // with the rest); a recording holds the option, and its replay stores it
  // the same way.
  if (!opts_.level.empty())
    if (auto level = botlevel::parse(opts_.level)) botlevel::store(*level);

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
  impl_->autoplay = opts_.autoplay;
  e.setSceneLoader([im](Engine& eng, const std::string& name) {
    im->lib.loadScene(eng, name);
    // The player's key bindings, before any --set of the run.
    keys::applyToScene(eng);
    // The brains come with the scene, so that a --set may tune them too.
    if (im->autoplay) autoplay::attach(eng, im->lib);
    for (const std::string& s : im->sets) {
      // Later scenes may not hold every object a --set names; the first must.
      try {
        ContentLibrary::applySet(eng, s);
      } catch (const ContentError& err) {
        if (im->firstLoad) throw OptionError(im->optionPrefix + err.what());
      }
    }
    // The run's options and first scene are accepted: what its start
    // stored (a fresh autoplay match) reaches the store now.
    if (im->firstLoad) Prefs::get().releaseWrites();
    im->firstLoad = false;
    events::emit("scene", {{"name", name}});
  });
  e.setFrameHooks(impl_.get());

  std::string first = opts_.scene.empty() ? impl_->build.scenes.front() : opts_.scene;
  if (!opts_.headless) {
    // The first scene's files are read and parsed beside the window's opening.
    impl_->lib.prefetchScene(first);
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
    wo.iconPng = kWindowIconPng;  // packaging/ragdoll-ring.svg, rendered at build time
    std::string why;
    impl_->window = Window::open(wo, why);
    if (!impl_->window) throw std::runtime_error(why);
    startAudioDeviceBeside();
    undo.audio = true;
  }

  if (!impl_->lib.hasScene(first))
    throw OptionError(recordedFrom + "--scene " + clipText(first) + ": no such scene (no " + clipText(dir, 300) +
                      "/scenes/" + clipText(first) + ".json)");
  // A fight scene named on the command line plays the mode it is made for
  // (the menu's path stores the mode before it loads one).
  if (opts_.autoplay) autoplay::startMatch(first);
  else if (!opts_.scene.empty()) matchrecord::startInScene(first);

  if (!opts_.recordPath.empty()) {
    Recording header;
    header.version = RR_BUILD_ID;
    header.contentHash = hash;
    header.scene = first;
    header.seed = opts_.seed;
    if (!opts_.contentDir.empty()) header.contentDir = fs::absolute(opts_.contentDir).lexically_normal().string();
    header.sets = opts_.sets;
    header.keys = opts_.keys;
    header.ads = opts_.ads;
    header.autoplay = opts_.autoplay;
    header.level = opts_.level;
    header.prefs = prefsAtStart;
    std::string why;
    if (!im->recorder.open(opts_.recordPath, header, why)) throw std::runtime_error(why);
    // The screen size the first scene loads with; later changes come as they happen.
    RecordedInput size;
    size.kind = RecordedInput::Kind::Size;
    size.tick = 0;
    size.width = UiSystem::get().screenWidth();
    size.height = UiSystem::get().screenHeight();
    im->recorder.add(size);
    im->recording = true;
    Input::setQueueListener(im);
    UiSystem::get().setInputListener(im);
  }
  if (im->replaying) im->feed(0);
  try {
    e.loadSceneNow(first);
  } catch (const ContentError& err) {
    throw std::runtime_error(err.what());
  }
  undo.armed = false;
  Prefs::get().releaseWrites();
}

void Runtime::quit() {
  if (impl_->quitDone) return;
  impl_->quitDone = true;
  Engine::get().quit();
}

Runtime::~Runtime() {
  impl_->stopListening();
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
    if (impl_->replaying) {
      // A replay runs its ticks one by one, each after its recorded inputs.
      impl_->feed(Engine::get().frameCount() + 1);
      dt = Engine::kTickSeconds;
    }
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
    if (impl_->window) firstFrameShown();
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
  while (step()) {
  }
  return endRun();
}

bool Runtime::step() {
  Impl& im = *impl_;
  Engine& e = Engine::get();
  if (!im.loopReady) {
    im.loopReady = true;
    if (im.replaying) {
      const uint64_t end = im.replay.endTick;
      im.stop = [&e, end] { return e.frameCount() >= end; };
    } else {
      // --until: the winner scene has loaded, or a fight has been decided.
      if (opts_.until == "winner") {
        im.reached = [&e] { return e.activeSceneName() == names::kSceneWinner; };
      } else if (opts_.until == "fight") {
        im.reached = [&e] {
          const gamecontrol* g = e.findComponent<gamecontrol>();
          return g && g->endFight;
        };
      }
      if (opts_.seconds) {
        double end = *opts_.seconds;
        im.limit = [end] { return Time::timeAsDouble() + 1e-9 >= end; };
      }
      // A recording holds a run of at most kMaxRecordingTicks: a recorded
      // run stops there.
      if (im.recording) im.full = [&e] { return e.frameCount() >= kMaxRecordingTicks; };
      if (im.limit || im.reached || im.full)
        im.stop = [&im] { return (im.limit && im.limit()) || (im.reached && im.reached()) || (im.full && im.full()); };
    }
  }
  if (im.replaying) {
    if (im.stop()) return false;
    frame(im.stop);
    return true;
  }
  if (im.reached && im.reached()) {
    im.arrived = true;
    return false;
  }
  if (im.full && im.full()) {
    im.recordingFull = true;
    return false;
  }
  if (opts_.frames && static_cast<int64_t>(e.displayFrameCount()) >= *opts_.frames) return false;
  if (im.limit && im.limit()) return false;
  if (im.quitRequested()) return false;
  frame(im.stop);
  // An event stream cut short is a failed run: nothing after the gap
  // would be worth having.
  if (events::failed()) throw std::runtime_error(eventsFailure());
  return true;
}

int Runtime::endRun() {
  if (impl_->replaying) return impl_->replay.status;
  // The frame the run promised; a screenshot that could not be saved is
  // one error line (the window says why) and a failed run.
  if (impl_->window && !opts_.screenshot.empty() && !impl_->window->saveScreenshot(opts_.screenshot)) return 1;
  if (impl_->recordingFull) {
    log::error("--record: a recording holds at most 24 hours of play (" + std::to_string(kMaxRecordingTicks) +
               " ticks); the run stops there");
    return 1;
  }
  if (!impl_->reached || impl_->arrived) return 0;
  log::error(std::string("--until ") + opts_.until + ": the run ended before " +
             (opts_.until == "winner" ? "\"WinnerScene\" loaded" : "a fight was decided"));
  return 1;
}

int Runtime::finish(int status) {
  if (impl_->replaying) return impl_->replay.status;
  if (impl_->recording) {
    impl_->stopListening();
    impl_->recording = false;
    std::string why;
    if (!impl_->recorder.finish(Engine::get().frameCount(), status, why)) throw std::runtime_error(why);
  }
  return status;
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
