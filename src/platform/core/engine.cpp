#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/internal/scheduler.h"
#include "platform/core/reflect.h"
#include "platform/log/log.h"

namespace rr {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 200;
}  // namespace

Engine& Engine::get() {
  static Engine e;
  return e;
}

Engine::Engine() : scheduler_(std::make_unique<Scheduler>(*this)) {}

Engine::~Engine() = default;

void Engine::reset() {
  // Proper removal first, so components let go of what they hold.
  std::vector<SceneObject*> roots = roots_;
  for (auto* r : roots) destroyNow(r);
  removeDestroyed();
  scheduler_->clear();
  objectsById_.clear();
  componentsById_.clear();
  ++componentGeneration_;
  startsDue_ = false;
  inLoadPhase_ = false;
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
  pendingCreate_.clear();
  // Children are owned through owned_; clear links first so destructors see no dangling parents.
  roots_.clear();
  all_.clear();
  ++objectGeneration_;
  for (auto& l : live_) l.clear();
  liveDirty_ = true;
  owned_.clear();
  activeScene_.clear();
  pendingScene_.clear();
  loadedScenes_.clear();
  clock_ = Clock{};
  quitRequested_ = false;
  frame_ = 0;
  displayFrames_ = 0;
  droppedTicks_ = 0;
  physics_ = nullptr;
  afterStep_ = nullptr;
  frameHooks_ = nullptr;
  drawnStepsAlways_ = false;
  loader_ = nullptr;
  buildOrder_.clear();
  layers_ = {"Default"};
}

// ---- scenes ----------------------------------------------------------------

void Engine::loadScene(const std::string& name) {
  // As with a build position outside the order: a scene that is neither in
  // the build order nor loaded before in this run is an error in the log and
  // the game plays on in its scene (with no build order, any name goes).
  bool known = buildOrder_.empty() || name == activeScene_ ||
               std::find(buildOrder_.begin(), buildOrder_.end(), name) != buildOrder_.end() ||
               std::find(loadedScenes_.begin(), loadedScenes_.end(), name) != loadedScenes_.end();
  if (!known) {
    log::error("no scene '" + name + "' in the build order; it is not loaded");
    return;
  }
  pendingScene_ = name;
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildOrder_.size())) {
    log::error("no scene at build position " + std::to_string(buildIndex));
    return;
  }
  pendingScene_ = buildOrder_[static_cast<size_t>(buildIndex)];
}

void Engine::applySceneLoad() {
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  loadSceneNow(name);
}

void Engine::unloadScene() {
  std::vector<SceneObject*> doomed;
  for (auto* r : roots_)
    if (!r->persistent_) doomed.push_back(r);
  for (auto* r : doomed) destroyNow(r);
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [](const PendingDestroy& p) { return p.obj->destroyed_; }),
                        pendingDestroy_.end());
  removeDestroyed();
}

void Engine::loadSceneNow(const std::string& name) {
  unloadScene();
  activeScene_ = name;
  if (std::find(loadedScenes_.begin(), loadedScenes_.end(), name) == loadedScenes_.end()) loadedScenes_.push_back(name);
  if (loader_) loader_(*this, name);
  activatePending();
}

void Engine::activatePending() {
  std::vector<SceneObject*> pending;
  pending.swap(pendingCreate_);
  for (auto* o : pending) o->live_ = true;
  liveDirty_ = true;
  for (auto* o : pending) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->created_) continue;
      c->created_ = true;
      c->onCreate();
      if (c->enabled_ && o->activeInHierarchy() && !o->destroyed_ && !c->enabledCalled_) callEnable(*c);
    }
  }
}

// ---- objects ---------------------------------------------------------------

void Engine::trackComponent(Component* c) {
  componentsById_[c->id_] = c;
  ++componentGeneration_;
  liveDirty_ = true;
}

SceneObject* Engine::objectById(uint64_t id) const {
  auto it = objectsById_.find(id);
  return it == objectsById_.end() ? nullptr : it->second;
}

Component* Engine::componentById(uint64_t id) const {
  auto it = componentsById_.find(id);
  return it == componentsById_.end() ? nullptr : it->second;
}

void Engine::callEnable(Component& c) {
  c.enabledCalled_ = true;
  if (!c.started_) startsDue_ = true;
  c.onEnable();
}

SceneObject& Engine::createObject(std::string name, Transform* parent) {
  auto obj = std::unique_ptr<SceneObject>(new SceneObject());
  SceneObject* o = obj.get();
  o->name = std::move(name);
  o->id_ = nextId();
  ++objectGeneration_;
  o->transform_.owner_ = o;
  owned_.push_back(std::move(obj));
  all_.push_back(o);
  objectsById_[o->id_] = o;
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
    o->persistent_ = parent->owner_->persistent_;
  } else {
    roots_.push_back(o);
  }
  pendingCreate_.push_back(o);
  return *o;
}

void Engine::collectTree(SceneObject* obj, std::vector<SceneObject*>& out) {
  out.push_back(obj);
  for (auto* c : obj->transform_.children_) collectTree(&c->object(), out);
}

namespace {
// Old objects and components of a copied tree to their copies.
struct TreeCopyMap : CopyMap {
  std::unordered_map<const SceneObject*, SceneObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  SceneObject* object(SceneObject* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? o : it->second;
  }
  Component* component(Component* c) const override {
    auto it = components.find(c);
    if (it != components.end()) return it->second;
    // A component of the copied tree that has no copy (its class cannot be
    // copied): the copy refers to nothing rather than to the original.
    return objects.count(&c->object()) ? nullptr : c;
  }
};
}  // namespace

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
  TreeCopyMap map;
  // Copy the tree depth-first so children keep their order.
  std::function<SceneObject&(const SceneObject&, Transform*)> copy = [&](const SceneObject& src,
                                                                         Transform* p) -> SceneObject& {
    // The copy may be placed inside the original: take the children first.
    std::vector<Transform*> children = src.transform_.children_;
    SceneObject& o = createObject(src.name, p);
    o.tag = src.tag;
    o.layer_ = src.layer_;
    o.active_ = src.active_;
    ++SceneObject::hierarchyGeneration_;
    o.transform_.localPosition = src.transform_.localPosition;
    o.transform_.localRotation = src.transform_.localRotation;
    o.transform_.localScale = src.transform_.localScale;
    for (auto& c : src.components_) {
      if (!c->type_ || !c->type_->clone) continue;
      std::unique_ptr<Component> cc = c->type_->clone(*c);
      cc->owner_ = &o;
      cc->type_ = c->type_;
      cc->id_ = nextId();
      map.components[c.get()] = cc.get();
      trackComponent(cc.get());
      o.components_.push_back(std::move(cc));
    }
    map.objects[&src] = &o;
    for (auto* ch : children) copy(ch->object(), &o.transform_);
    return o;
  };
  SceneObject& root = copy(original, parent);
  // References inside the copied tree point at the copies, as designers expect
  // of a copied effect or body; references to anything else stay.
  for (auto& [src, dst] : map.objects)
    for (auto& c : dst->components_)
      for (const FieldInfo& f : c->type_->fields)
        if (f.remap) f.remap(*c, map);
  root.active_ = original.active_;
  ++SceneObject::hierarchyGeneration_;
  root.transform_.setPosition(position);
  root.transform_.setRotation(rotation);
  activatePending();
  return root;
}

void Engine::destroy(SceneObject* obj, float delay) {
  if (!obj || obj->destroyed_) return;
  pendingDestroy_.push_back({obj, clock_.gameTime + decimalSeconds(std::max(0.0f, delay))});
}

void Engine::destroyComponent(Component* c) {
  if (c) pendingComponentDestroy_.push_back(c);
}

void Engine::dontDestroyOnLoad(SceneObject* obj) {
  if (!obj) return;
  if (obj->transform_.parent_) obj->transform_.setParent(nullptr, true);
  std::vector<SceneObject*> tree;
  collectTree(obj, tree);
  for (auto* o : tree) o->persistent_ = true;
}

void Engine::disableTree(SceneObject& obj) {
  for (auto& c : obj.components_)
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
  for (auto* ch : obj.transform_.children_) disableTree(ch->object());
}

void Engine::destroyNow(SceneObject* obj) {
  if (obj->destroyed_) return;
  std::vector<SceneObject*> tree;
  collectTree(obj, tree);
  for (auto* o : tree) {
    for (auto& c : o->components_) {
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
    }
  }
  liveDirty_ = true;
  ++objectGeneration_;
  for (auto* o : tree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      c->removed_ = true;
      scheduler_->stopAllSequences(c.get());
      scheduler_->cancelDelayedCalls(c.get());
      if (c->created_) c->onDestroy();
    }
  }
  // Detach the root of the removed tree.
  Transform& t = obj->transform_;
  if (t.parent_) {
    auto& sib = t.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
    t.parent_ = nullptr;
    ++SceneObject::hierarchyGeneration_;
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), obj), roots_.end());
  }
  dirtyRemovals_ = true;
}

void Engine::removeDestroyed() {
  // Due object removals.
  if (!pendingDestroy_.empty()) {
    std::vector<PendingDestroy> keep;
    std::vector<SceneObject*> now;
    for (auto& p : pendingDestroy_) {
      if (p.obj->destroyed_) continue;
      if (p.due <= clock_.gameTime + kTimeEpsilon) now.push_back(p.obj);
      else keep.push_back(p);
    }
    pendingDestroy_.swap(keep);
    for (auto* o : now) destroyNow(o);
    // A later removal of an object that went with its parent must not outlive it.
    pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                         [](const PendingDestroy& p) { return p.obj->destroyed_; }),
                          pendingDestroy_.end());
  }
  if (!pendingComponentDestroy_.empty()) {
    std::vector<Component*> doomed;
    doomed.swap(pendingComponentDestroy_);
    // One removal per component, however often it was asked for.
    std::vector<Component*> seen;
    doomed.erase(std::remove_if(doomed.begin(), doomed.end(),
                                [&seen](Component* c) {
                                  if (std::find(seen.begin(), seen.end(), c) != seen.end()) return true;
                                  seen.push_back(c);
                                  return false;
                                }),
                 doomed.end());
    for (Component* c : doomed) {
      SceneObject* o = c->owner_;
      if (o->destroyed_) continue;
      auto it = std::find_if(o->components_.begin(), o->components_.end(), [c](auto& p) { return p.get() == c; });
      if (it == o->components_.end()) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      c->removed_ = true;
      scheduler_->stopAllSequences(c);
      scheduler_->cancelDelayedCalls(c);
      if (c->created_) c->onDestroy();
      componentsById_.erase(c->id_);
      ++componentGeneration_;
      liveDirty_ = true;
      o->components_.erase(it);
    }
    dirtyRemovals_ = true;
  }
  if (!dirtyRemovals_) return;
  dirtyRemovals_ = false;
  for (auto* o : all_)
    if (o->destroyed_) {
      objectsById_.erase(o->id_);
      for (auto& c : o->components_) componentsById_.erase(c->id_);
      ++componentGeneration_;
    }
  liveDirty_ = true;
  all_.erase(std::remove_if(all_.begin(), all_.end(), [](SceneObject* o) { return o->destroyed_; }), all_.end());
  pendingCreate_.erase(
      std::remove_if(pendingCreate_.begin(), pendingCreate_.end(), [](SceneObject* o) { return o->destroyed_; }),
      pendingCreate_.end());
  // Free the objects; children are freed with their tree.
  owned_.erase(
      std::remove_if(owned_.begin(), owned_.end(), [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; }),
      owned_.end());
  if (physics_) physics_->onObjectsRemoved();
}

uint64_t Engine::foundStamp() const {
  // Each count only grows, so the sum changes whenever one of them does.
  return objectGeneration_ + SceneObject::hierarchyGeneration_ + ObjectName::changes();
}

SceneObject* Engine::find(std::string_view name) const {
  const uint64_t stamp = foundStamp();
  if (stamp != foundSeen_) {
    found_.clear();
    foundSeen_ = stamp;
  }
  for (const Found& f : found_)
    if (f.name == name) return f.object;
  SceneObject* hit = nullptr;
  for (auto* o : all_)
    if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) {
      hit = o;
      break;
    }
  // A few names are looked up again and again (the cameras' fighters); a
  // caller asking for many different names does not grow the list.
  constexpr size_t kKept = 16;
  if (found_.size() < kKept) found_.push_back({std::string(name), hit});
  return hit;
}

SceneObject* Engine::findByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (auto* r : roots_) {
    if (r->destroyed_ || r->name != head) continue;
    if (Transform* t = r->transform_.find(rest)) return &t->object();
  }
  return nullptr;
}

void Engine::forEachComponent(const std::function<void(Component&)>& fn) const {
  for (auto* o : all_)
    if (!o->destroyed_)
      for (auto& c : o->components_) fn(*c);
}

void Engine::onActiveChanged(SceneObject& obj, bool nowActive) {
  if (!obj.live_) return;
  if (nowActive) {
    createAndEnable(obj);
  } else {
    disableTree(obj);
    // Hiding an object ends the sequences of its components.
    std::vector<SceneObject*> tree;
    collectTree(&obj, tree);
    for (auto* o : tree)
      for (auto& c : o->components_) scheduler_->stopAllSequences(c.get());
  }
}

void Engine::createAndEnable(SceneObject& obj) {
  if (obj.destroyed_ || !obj.activeInHierarchy()) return;
  if (!obj.live_) liveDirty_ = true;
  obj.live_ = true;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (!c->created_) {
      c->created_ = true;
      c->onCreate();
    }
    if (c->enabled_ && !c->enabledCalled_ && obj.activeInHierarchy()) callEnable(*c);
  }
  for (size_t i = 0; i < obj.transform_.children_.size(); ++i) createAndEnable(obj.transform_.children_[i]->object());
}

void Engine::enableComponent(Component& c, bool on) {
  SceneObject& o = *c.owner_;
  if (!o.live_ || o.destroyed_) return;
  if (on) {
    if (!o.activeInHierarchy()) return;
    if (!c.created_) {
      c.created_ = true;
      c.onCreate();
    }
    if (!c.enabledCalled_ && c.enabled_) callEnable(c);
  } else if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
}

size_t Engine::runningSequences() const { return scheduler_->runningSequences(); }

// ---- layers ----------------------------------------------------------------

int Engine::layerNumber(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i] == name) return static_cast<int>(i);
  return -1;
}

const std::string& Engine::layerName(int number) const {
  static const std::string none;
  if (number < 0 || number >= static_cast<int>(layers_.size())) return none;
  return layers_[static_cast<size_t>(number)];
}

// ---- frame loop --------------------------------------------------------------

template <class Fn>
void Engine::forLiveComponents(LiveStep step, Fn&& fn) {
  // The components of the live objects as they are when the step begins
  // (in creation order), kept from step to step until an object or
  // component comes or goes; one added during the step waits for the next.
  // Each step's list holds only the components whose class has that step.
  // A step begun inside another (it should not happen) takes its own list.
  const int s = static_cast<int>(step);
  const bool drawn = drawnStepsAlways_ || !frameHooks_ || frameHooks_->drawsScene();
  auto hasStep = [drawn](const Component& c, int k) {
    const TypeInfo* t = c.type_;
    if (!t) return true;  // a class the registry does not know may have any
    if (t->stepsWhenDrawn && !drawn && static_cast<LiveStep>(k) != LiveStep::All) return false;
    switch (static_cast<LiveStep>(k)) {
      case LiveStep::PhysicsStep: return t->hasPhysicsStep;
      case LiveStep::Frame: return t->hasFrame;
      case LiveStep::LateFrame: return t->hasLateFrame;
      case LiveStep::All: break;
    }
    return true;
  };
  std::vector<Component*> own;
  std::vector<Component*>* list = &live_[s];
  if (liveBusy_) {
    list = &own;
    for (auto* o : all_)
      if (o->live_ && !o->destroyed_)
        for (auto& c : o->components_)
          if (hasStep(*c, s)) own.push_back(c.get());
  } else if (liveDirty_) {
    for (auto& l : live_) l.clear();
    for (auto* o : all_)
      if (o->live_ && !o->destroyed_)
        for (auto& c : o->components_)
          for (int k = 0; k < 4; ++k)
            if (hasStep(*c, k)) live_[k].push_back(c.get());
    liveDirty_ = false;
  }
  struct Busy {
    bool& flag;
    bool was;
    explicit Busy(bool& f) : flag(f), was(f) { flag = true; }
    ~Busy() { flag = was; }
  } busy(liveBusy_);
  const size_t n = list->size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = (*list)[i];
    if (c->created_ && c->enabledCalled_ && !c->owner_->destroyed_ && c->owner_->activeInHierarchy()) fn(*c);
  }
}

void Engine::runStarts() {
  // A first-frame step may bring other components alive; theirs run in the
  // next pass (a runaway chain is left for the next call rather than hanging).
  for (int pass = 0; pass < 100 && startsDue_; ++pass) {
    startsDue_ = false;
    forLiveComponents(LiveStep::All, [&](Component& c) {
      if (!c.started_) {
        c.started_ = true;
        c.onStart();
      }
    });
  }
}

void Engine::runTick(double realSeconds) {
  ++frame_;
  // 1. Scene load requested last tick; objects made by code since the last
  // tick come alive too.
  {
    struct LoadPhase {
      bool& flag;
      explicit LoadPhase(bool& f) : flag(f) { flag = true; }
      ~LoadPhase() { flag = false; }
    } phase(inLoadPhase_);
    if (!pendingScene_.empty()) applySceneLoad();
    if (!pendingCreate_.empty()) activatePending();
  }

  // 2. Time, then input (scripted input reads this tick's game time).
  Clock& k = clock_;
  k.unscaledDelta = static_cast<float>(realSeconds);
  k.realTime += realSeconds;
  double dt = realSeconds * k.timeScale;
  k.gameTime += dt;
  k.deltaTime = static_cast<float>(dt);
  if (frameHooks_) frameHooks_->beginTick();

  // 3. Physics steps from accumulated game time. First-frame steps that are
  // due run first, so no component sees a physics step or a contact before
  // its first frame; so do those of components made during a physics step.
  runStarts();
  // With physics stopped no time piles up for a burst of steps later.
  if (k.fixedDelta > 0) k.accumulator += dt;
  else k.accumulator = 0;
  int steps = 0;
  // The step is a float: a step length that rounds up (0.05f at game speed
  // 2.5) must still fit once in a tick of exactly that length.
  const double stepSlack = kTimeEpsilon + 1e-6 * static_cast<double>(k.fixedDelta);
  while (k.fixedDelta > 0 && k.accumulator + stepSlack >= k.fixedDelta && steps < kMaxPhysicsStepsPerFrame) {
    if (startsDue_) {
      k.deltaTime = static_cast<float>(dt);
      runStarts();
    }
    k.inPhysics = true;
    k.deltaTime = k.fixedDelta;
    forLiveComponents(LiveStep::PhysicsStep, [](Component& c) { c.onPhysicsStep(); });
    if (physics_) {
      physics_->step(k.fixedDelta);
      if (afterStep_) afterStep_();
      physics_->dispatchNotices();
    }
    k.accumulator -= k.fixedDelta;
    ++steps;
  }
  if (steps == kMaxPhysicsStepsPerFrame) k.accumulator = 0;
  // What is left is less than a step (the slack may leave a hair below 0).
  if (k.accumulator < 0) k.accumulator = 0;
  k.inPhysics = false;
  k.deltaTime = static_cast<float>(dt);

  // 4. First-frame steps, pointer events, frame steps.
  runStarts();
  if (frameHooks_) frameHooks_->pointerEvents();
  forLiveComponents(LiveStep::Frame, [](Component& c) {
    if (c.started_) c.onFrame();
  });

  // 5. Sequences and delayed calls.
  scheduler_->runSequences();
  scheduler_->runDelayedCalls();

  // 6. Late frame steps, removals.
  forLiveComponents(LiveStep::LateFrame, [](Component& c) {
    if (c.started_) c.onLateFrame();
  });
  removeDestroyed();
}

int Engine::runFrame(double realSeconds, const std::function<bool()>& stopBefore) {
  ++displayFrames_;
  Clock& k = clock_;
  if (!(realSeconds > 0)) realSeconds = 0;
  k.tickAccumulator += realSeconds;
  // Whole ticks that real time has produced; a hair of rounding must not
  // hold a tick back (sixty frames of 1/60 s are sixty ticks).
  auto due = static_cast<int64_t>(std::floor((k.tickAccumulator + kTimeEpsilon) / kTickSeconds));
  if (due > kMaxTicksPerFrame) {
    // A stall (window dragged, debugger, a machine far too slow): the game
    // slows down rather than spiralling; the lost time still counts as real.
    k.tickAccumulator -= static_cast<double>(due - kMaxTicksPerFrame) * kTickSeconds;
    dropTicks(static_cast<uint64_t>(due - kMaxTicksPerFrame));
    due = kMaxTicksPerFrame;
  }
  int ran = 0;
  for (int64_t i = 0; i < due; ++i) {
    if (stopBefore && stopBefore()) break;
    k.tickAccumulator -= kTickSeconds;
    runTick(kTickSeconds);
    ++ran;
  }
  if (ran < due) k.tickAccumulator = std::max(0.0, k.tickAccumulator);
  if (k.tickAccumulator < 0) k.tickAccumulator = 0;
  if (frameHooks_) {
    // Bodies are drawn where they are between the last two physics states:
    // the game time since the last step (in whole ticks and the part of a
    // tick that real time has not yet produced) as a fraction of the step.
    bool shown = physics_ && frameHooks_->drawsScene();
    if (shown) physics_->beginInterpolation(renderAlpha());
    frameHooks_->render();
    if (shown) physics_->endInterpolation();
  }
  return ran;
}

void Engine::dropTicks(uint64_t n) {
  clock_.realTime += static_cast<double>(n) * kTickSeconds;
  droppedTicks_ += n;
}

float Engine::renderAlpha() const {
  const Clock& k = clock_;
  if (!(k.fixedDelta > 0)) return 1;
  double since = k.accumulator + std::min(k.tickAccumulator, kTickSeconds) * k.timeScale;
  return static_cast<float>(std::clamp(since / k.fixedDelta, 0.0, 1.0));
}

bool Engine::canQuit() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
  return false;
#else
  return true;
#endif
}

void Engine::quit() {
  std::vector<Component*> snapshot;
  for (auto* o : all_)
    if (o->live_ && !o->destroyed_)
      for (auto& c : o->components_) snapshot.push_back(c.get());
  for (Component* c : snapshot)
    if (c->created_ && !c->owner_->destroyed_) c->onQuit();
}

}  // namespace rr
