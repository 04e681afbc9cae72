// The engine: scenes in a build order, the objects of the loaded scenes and
// the fixed game tick that drives their components.
//
// The game's "frame" is a tick of 1/60 s of real time (times the time
// scale in game time), whatever the display does: each displayed frame runs
// the whole ticks that real time has produced (none, one or several, at most
// kMaxTicksPerFrame), then draws once, with the bodies shown between their
// last two physics states. Every per-frame rule, sequence, delayed call,
// key edge and pointer event happens per tick, so a run with a seed plays
// the same at 20, 60 or 144 frames a second.
//
// Tick order:
//  1. apply a scene load requested last tick (creation and enabled steps);
//  2. advance time, read input for this tick;
//  3. physics steps while the accumulated game time allows: every component's
//     physics step, one world step, then contact and trigger notices;
//  4. first-frame steps due, pointer events, frame steps;
//  5. sequences whose waits are due, delayed calls due;
//  6. late frame steps; end of tick: removals.
// After the displayed frame's last tick: render.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.h"

namespace rr {

// Hooks the engine calls in the frame; the physics world, the window and the
// audio device implement them. All are optional.
class PhysicsHooks {
 public:
  virtual ~PhysicsHooks() = default;
  virtual void step(float dt) = 0;     // one world step
  virtual void dispatchNotices() = 0;  // contact and trigger notices
  virtual void onObjectsRemoved() {}   // after end-of-tick removals
  // Around a render: bodies shown `alpha` (0..1) of the way from their
  // previous physics state to the current one, then put back exactly.
  virtual void beginInterpolation(float /*alpha*/) {}
  virtual void endInterpolation() {}
};

class FrameHooks {
 public:
  virtual ~FrameHooks() = default;
  virtual void beginTick() {}      // read input for the tick (step 2)
  virtual void pointerEvents() {}  // UI pointer events (step 4)
  virtual void render() {}         // after the displayed frame's ticks
  // Whether render() draws the scene; when not, the bodies are not moved
  // between their physics states for it (a headless run).
  virtual bool drawsScene() const { return true; }
  virtual bool quitRequested() { return false; }
};

class Scheduler;

// Parses a scene by name into the engine; set by the content loader.
using SceneLoader = std::function<void(Engine&, const std::string& sceneName)>;

class Engine {
 public:
  static Engine& get();
  // Drops every object and resets time; for a fresh run or a test.
  void reset();

  // Scenes.
  void setBuildOrder(std::vector<std::string> names) { buildOrder_ = std::move(names); }
  const std::vector<std::string>& buildOrder() const { return buildOrder_; }
  void setSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  // Requests a load; it takes effect at the start of the next frame. A name
  // that is not in the build order (nor loaded before in this run) and a
  // position outside the order are logged as errors and change nothing.
  void loadScene(const std::string& name);
  void loadScene(int buildIndex);
  // Loads at once (for start-up and tests); runs creation steps.
  void loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  bool loadPending() const { return !pendingScene_.empty(); }

  // Objects.
  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // Copies an object with its children and components at a world pose.
  SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Removes the object at the end of this frame (or after `delay` game seconds).
  void destroy(SceneObject* obj, float delay = 0);
  void destroyComponent(Component* c);
  void dontDestroyOnLoad(SceneObject* obj);
  // Makes the objects created so far (by a loader or a test) live: creation
  // and enabled steps of every shown object, in creation order.
  void activatePending();

  // The first shown object of that name, in creation order. The answer is
  // kept until an object is created, removed, renamed, shown or hidden, so
  // a camera that looks its fighter up by name every frame costs no scan.
  SceneObject* find(std::string_view name) const;        // shown objects only
  SceneObject* findByPath(std::string_view path) const;  // "Root/Child", hidden too
  const std::vector<SceneObject*>& roots() const { return roots_; }
  template <class T>
  T* findComponent() const {
    for (auto* o : all_)
      if (!o->destroyed_ && o->activeInHierarchy())
        for (auto& c : o->components_)
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeHidden = false) const {
    std::vector<T*> out;
    for (auto* o : all_)
      if (!o->destroyed_ && (includeHidden || o->activeInHierarchy()))
        for (auto& c : o->components_)
          if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  void forEachComponent(const std::function<void(Component&)>& fn) const;

  // Frame loop.
  // `afterStep` runs after every world step, before its notices: the
  // physics' guard on its state (it throws to stop the run).
  void setPhysics(PhysicsHooks* p, void (*afterStep)() = nullptr) {
    physics_ = p;
    afterStep_ = afterStep;
  }
  void setFrameHooks(FrameHooks* h) {
    frameHooks_ = h;
    liveDirty_ = true;  // whether the scene is drawn decides which steps run
  }
  // The steps of classes registered with Steps::WhenDrawn run even in a run
  // that draws nothing (a headless test of a camera rig asks for them).
  void stepWhatIsDrawnAlways(bool on) {
    drawnStepsAlways_ = on;
    liveDirty_ = true;
  }
  // Real seconds of one game tick, and the most ticks one displayed frame
  // runs (a third of a second: beyond that the game slows down instead).
  static constexpr double kTickSeconds = 1.0 / 60.0;
  static constexpr int kMaxTicksPerFrame = 20;
  // One displayed frame that took `realSeconds` of wall time: the whole
  // ticks it produced (with what is left carried to the next frame), then
  // the render. `stopBefore`, if given, is asked before each tick and ends
  // the frame's ticks when true. Returns the number of ticks run.
  int runFrame(double realSeconds, const std::function<bool()>& stopBefore = {});
  // One game tick of `realSeconds` (the fixed tick unless a test asks for
  // another length), without rendering.
  void runTick(double realSeconds = kTickSeconds);
  // Ticks that stalled frames dropped so far (real time that passed beyond
  // kMaxTicksPerFrame ticks in one frame: it counts as real time, but no tick
  // ran for it).
  uint64_t droppedTicks() const { return droppedTicks_; }
  // Drops `n` ticks' worth of real time now, as a stalled frame does: a
  // replay puts a recorded stall back before the tick that followed it.
  void dropTicks(uint64_t n);
  // Where the bodies are drawn between their last two physics states.
  float renderAlpha() const;
  uint64_t displayFrameCount() const { return displayFrames_; }
  // Quit steps of every component whose creation step ran (shown or hidden,
  // enabled or not): the application is closing and each may save its state.
  void quit();
  // The game asks to close (a QUIT button): the run ends after the frame
  // that asked, as when the window is closed. Cleared by reset().
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Whether the application closes itself on a player's request: true for a
  // desktop program, false where the platform closes it (a browser page, a
  // phone app).
  static bool canQuit();
  // Number of the running tick: 0 before the first, N during tick N.
  uint64_t frameCount() const { return frame_; }

  // Layers: names in content order; number = index.
  void setLayers(std::vector<std::string> names) {
    layers_ = std::move(names);
    noteLayerChange();
  }
  int layerNumber(std::string_view name) const;  // -1 when unknown
  const std::string& layerName(int number) const;
  const std::vector<std::string>& layers() const { return layers_; }

  // Sequences running now, of every component (stopped and finished ones
  // are not counted).
  size_t runningSequences() const;
  // Live lookups by id: null once the object or component has been removed, so
  // code that kept an id can tell whether it still exists.
  SceneObject* objectById(uint64_t id) const;
  Component* componentById(uint64_t id) const;
  // Changes whenever a component is added to or removed from any object, so
  // a system that keeps something per set of components knows to look again.
  uint64_t componentGeneration() const { return componentGeneration_; }
  // Changes whenever an object's layer changes (SceneObject::setLayer).
  uint64_t layerGeneration() const { return layerGeneration_; }

  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

 private:
  // The engine's own parts, and the test helper that sets the frame clock.
  friend class Component;
  friend class SceneObject;
  friend class Transform;
  friend class Scheduler;
  friend class Time;
  friend struct WaitAwaiter;
  friend struct EngineTestAccess;

  bool quitRequested_ = false;

  // Time state, read through rr::Time.
  struct Clock {
    double gameTime = 0, realTime = 0, accumulator = 0;
    double tickAccumulator = 0;  // real seconds not yet run as ticks
    float deltaTime = 0, unscaledDelta = 0;
    float fixedDelta = 0.02f, timeScale = 1;
    bool inPhysics = false;
  };

  Engine();
  // The frame a wait or delayed call begun now counts from. Work done while a
  // frame applies its scene load (step 1) counts as done before the frame, so
  // a one-frame wait begun in a creation step ends after that frame's frame steps.
  uint64_t waitBaseFrame() const { return inLoadPhase_ ? frame_ - 1 : frame_; }
  uint64_t nextId() { return ++ids_; }
  // Called by objects and components.
  void onActiveChanged(SceneObject& obj, bool nowActive);
  void enableComponent(Component& c, bool on);
  void trackComponent(Component* c);
  void noteLayerChange() { ++layerGeneration_; }

  void applySceneLoad();
  void unloadScene();
  void runStarts();
  void callEnable(Component& c);
  void removeDestroyed();
  void createAndEnable(SceneObject& obj);
  void disableTree(SceneObject& obj);
  void destroyNow(SceneObject* obj);
  void collectTree(SceneObject* obj, std::vector<SceneObject*>& out);
  // Which components a pass over the live ones visits: all of them, or
  // those whose class has the step.
  enum class LiveStep { All, PhysicsStep, Frame, LateFrame };
  template <class Fn>
  void forLiveComponents(LiveStep step, Fn&& fn);

  struct PendingDestroy {
    SceneObject* obj;
    double due;
  };

  std::vector<std::string> buildOrder_;
  std::vector<std::string> layers_{"Default"};
  SceneLoader loader_;
  std::string activeScene_;
  std::string pendingScene_;
  std::vector<std::string> loadedScenes_;  // every scene loaded in this run
  std::vector<std::unique_ptr<SceneObject>> owned_;
  std::vector<SceneObject*> all_;  // creation order
  std::vector<SceneObject*> roots_;
  std::vector<SceneObject*> pendingCreate_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::unique_ptr<Scheduler> scheduler_;  // sequences and delayed calls
  PhysicsHooks* physics_ = nullptr;
  void (*afterStep_)() = nullptr;
  FrameHooks* frameHooks_ = nullptr;
  bool drawnStepsAlways_ = false;
  Clock clock_;
  uint64_t frame_ = 0;
  uint64_t displayFrames_ = 0;
  uint64_t droppedTicks_ = 0;
  uint64_t ids_ = 0;
  uint64_t componentGeneration_ = 0;
  uint64_t layerGeneration_ = 0;
  // Changes whenever an object is created or marked removed (with the
  // hierarchy's and the names' counts it tells when find() must look again).
  uint64_t objectGeneration_ = 0;
  struct Found {
    std::string name;
    SceneObject* object;
  };
  uint64_t foundStamp() const;
  mutable std::vector<Found> found_;  // find() answers since foundSeen_
  mutable uint64_t foundSeen_ = 0;
  bool dirtyRemovals_ = false;
  bool inLoadPhase_ = false;
  bool startsDue_ = false;  // a component was enabled that has not had its first-frame step
  // The components forLiveComponents() visits, made again when objects or
  // components have come or gone since.
  std::vector<Component*> live_[4];  // by LiveStep
  bool liveDirty_ = true;
  bool liveBusy_ = false;
  std::unordered_map<uint64_t, SceneObject*> objectsById_;
  std::unordered_map<uint64_t, Component*> componentsById_;
};

}  // namespace rr
