#include "platform/core/engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/log/log.h"

namespace rr {

namespace {
constexpr double kTimeEpsilon = 1e-9;
constexpr int kMaxPhysicsStepsPerFrame = 200;

// Durations arrive as 32-bit floats written by designers (0.1f is a little
// more than 0.1). Game time runs in doubles, so a wait of 0.1 s must read as
// the 0.1 that was written, or it would end one frame late: take the shortest
// decimal that gives back the same float.
double decimalSeconds(double s) {
  float f = static_cast<float>(s);
  if (static_cast<double>(f) != s || !std::isfinite(f)) return s;
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  double d = s;
  std::from_chars(buf, r.ptr, d);
  return d;
}
}  // namespace

struct Engine::SeqEntry {
  uint64_t id;
  Component* owner;
  Sequence::Handle h;  // null once finished or stopped
};

struct Engine::DelayedCall {
  Component* owner;
  std::string operation;
  double due;
  uint64_t addedFrame;
  uint64_t seq;
};

Engine& Engine::get() {
  static Engine e;
  return e;
}

Engine::Engine() = default;

void Engine::reset() {
  // Proper removal first, so components let go of what they hold.
  std::vector<SceneObject*> roots = roots_;
  for (auto* r : roots) destroyNow(r);
  removeDestroyed();
  for (auto& s : sequences_)
    if (s->h) s->h.destroy();
  sequences_.clear();
  delayed_.clear();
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
  owned_.clear();
  activeScene_.clear();
  pendingScene_.clear();
  loadedScenes_.clear();
  clock_ = Clock{};
  frame_ = 0;
  physics_ = nullptr;
  frameHooks_ = nullptr;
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
  if (std::find(loadedScenes_.begin(), loadedScenes_.end(), name) == loadedScenes_.end())
    loadedScenes_.push_back(name);
  if (loader_) loader_(*this, name);
  activatePending();
}

void Engine::activatePending() {
  std::vector<SceneObject*> pending;
  pending.swap(pendingCreate_);
  for (auto* o : pending) o->live_ = true;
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

void Engine::registerObject(SceneObject* o) { all_.push_back(o); }

void Engine::trackComponent(Component* c) {
  componentsById_[c->id_] = c;
  ++componentGeneration_;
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

SceneObject& Engine::instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                 Transform* parent) {
  TreeCopyMap map;
  // Copy the tree depth-first so children keep their order.
  std::function<SceneObject&(const SceneObject&, Transform*)> copy =
      [&](const SceneObject& src, Transform* p) -> SceneObject& {
    // The copy may be placed inside the original: take the children first.
    std::vector<Transform*> children = src.transform_.children_;
    SceneObject& o = createObject(src.name, p);
    o.tag = src.tag;
    o.layer_ = src.layer_;
    o.active_ = src.active_;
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
  for (auto* o : tree) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      c->removed_ = true;
      stopAllSequences(c.get());
      cancelDelayedCalls(c.get());
      if (c->created_) c->onDestroy();
    }
  }
  // Detach the root of the removed tree.
  Transform& t = obj->transform_;
  if (t.parent_) {
    auto& sib = t.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
    t.parent_ = nullptr;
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
      auto it = std::find_if(o->components_.begin(), o->components_.end(),
                             [c](auto& p) { return p.get() == c; });
      if (it == o->components_.end()) continue;
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->onDisable();
      }
      c->removed_ = true;
      stopAllSequences(c);
      cancelDelayedCalls(c);
      if (c->created_) c->onDestroy();
      componentsById_.erase(c->id_);
      ++componentGeneration_;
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
  all_.erase(std::remove_if(all_.begin(), all_.end(), [](SceneObject* o) { return o->destroyed_; }),
             all_.end());
  pendingCreate_.erase(std::remove_if(pendingCreate_.begin(), pendingCreate_.end(),
                                      [](SceneObject* o) { return o->destroyed_; }),
                       pendingCreate_.end());
  // Free the objects; children are freed with their tree.
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                              [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; }),
               owned_.end());
  if (physics_) physics_->onObjectsRemoved();
}

SceneObject* Engine::find(std::string_view name) const {
  for (auto* o : all_)
    if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o;
  return nullptr;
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
      for (auto& c : o->components_) stopAllSequences(c.get());
  }
}

void Engine::createAndEnable(SceneObject& obj) {
  if (obj.destroyed_ || !obj.activeInHierarchy()) return;
  obj.live_ = true;
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Component* c = obj.components_[i].get();
    if (!c->created_) {
      c->created_ = true;
      c->onCreate();
    }
    if (c->enabled_ && !c->enabledCalled_ && obj.activeInHierarchy()) callEnable(*c);
  }
  for (size_t i = 0; i < obj.transform_.children_.size(); ++i)
    createAndEnable(obj.transform_.children_[i]->object());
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
void Engine::forLiveComponents(Fn&& fn) {
  std::vector<Component*> snapshot;
  snapshot.reserve(all_.size() * 2);
  for (auto* o : all_)
    if (o->live_ && !o->destroyed_)
      for (auto& c : o->components_) snapshot.push_back(c.get());
  for (Component* c : snapshot)
    if (c->created_ && c->enabledCalled_ && !c->owner_->destroyed_ && c->owner_->activeInHierarchy())
      fn(*c);
}

void Engine::runStarts() {
  // A first-frame step may bring other components alive; theirs run in the
  // next pass (a runaway chain is left for the next call rather than hanging).
  for (int pass = 0; pass < 100 && startsDue_; ++pass) {
    startsDue_ = false;
    forLiveComponents([&](Component& c) {
      if (!c.started_) {
        c.started_ = true;
        c.onStart();
      }
    });
  }
}

void Engine::runFrame(double realSeconds) {
  ++frame_;
  // 1. Scene load requested last frame; objects made by code since the last
  // frame come alive too.
  {
    struct LoadPhase {
      bool& flag;
      explicit LoadPhase(bool& f) : flag(f) { flag = true; }
      ~LoadPhase() { flag = false; }
    } phase(inLoadPhase_);
    if (!pendingScene_.empty()) applySceneLoad();
    if (!pendingCreate_.empty()) activatePending();
  }

  // 2. Time, then input (scripted input reads this frame's game time).
  Clock& k = clock_;
  k.unscaledDelta = static_cast<float>(realSeconds);
  k.realTime += realSeconds;
  double dt = std::min(realSeconds, static_cast<double>(Time::kMaximumDeltaTime)) * k.timeScale;
  k.gameTime += dt;
  k.deltaTime = static_cast<float>(dt);
  if (frameHooks_) frameHooks_->beginFrame();

  // 3. Physics steps from accumulated game time. First-frame steps that are
  // due run first, so no component sees a physics step or a contact before
  // its first frame; so do those of components made during a physics step.
  runStarts();
  // With physics stopped no time piles up for a burst of steps later.
  if (k.fixedDelta > 0) k.accumulator += dt;
  else k.accumulator = 0;
  int steps = 0;
  // The step is a float: a step length that rounds up (0.05f at game speed
  // 2.5) must still fit once in a frame of exactly that length.
  const double stepSlack = kTimeEpsilon + 1e-6 * static_cast<double>(k.fixedDelta);
  while (k.fixedDelta > 0 && k.accumulator + stepSlack >= k.fixedDelta &&
         steps < kMaxPhysicsStepsPerFrame) {
    if (startsDue_) {
      k.deltaTime = static_cast<float>(dt);
      runStarts();
    }
    k.inPhysics = true;
    k.deltaTime = k.fixedDelta;
    forLiveComponents([](Component& c) { c.onPhysicsStep(); });
    if (physics_) {
      physics_->step(k.fixedDelta);
      physics_->dispatchNotices();
    }
    k.accumulator -= k.fixedDelta;
    ++steps;
  }
  if (steps == kMaxPhysicsStepsPerFrame) k.accumulator = 0;
  k.inPhysics = false;
  k.deltaTime = static_cast<float>(dt);

  // 4. First-frame steps, pointer events, frame steps.
  runStarts();
  if (frameHooks_) frameHooks_->pointerEvents();
  forLiveComponents([](Component& c) {
    if (c.started_) c.onFrame();
  });

  // 5. Sequences and delayed calls.
  runSequences();
  runDelayedCalls();

  // 6. Late frame steps, render, removals.
  forLiveComponents([](Component& c) {
    if (c.started_) c.onLateFrame();
  });
  if (frameHooks_) frameHooks_->render();
  removeDestroyed();
}

void Engine::quit() {
  std::vector<Component*> snapshot;
  for (auto* o : all_)
    if (o->live_ && !o->destroyed_)
      for (auto& c : o->components_) snapshot.push_back(c.get());
  for (Component* c : snapshot)
    if (c->created_ && !c->owner_->destroyed_) c->onQuit();
}

// ---- sequences ---------------------------------------------------------------

void WaitAwaiter::await_suspend(Sequence::Handle h) noexcept {
  auto& p = h.promise();
  Engine& e = Engine::get();
  p.wait = kind;
  p.suspendFrame = e.waitBaseFrame();
  const Engine::Clock& k = e.clock();
  p.due = (kind == WaitKind::RealSeconds ? k.realTime : k.gameTime) + decimalSeconds(amount);
}

// A sequence or delayed call needs an owner that stays: a hidden object's
// sequences are ended by the hiding, a removed component's by its removal,
// so one started later would outlive them.
bool Engine::refuses(Component* owner, const char* what) const {
  if (!owner) return false;
  bool hidden = owner->owner_ && !owner->owner_->activeInHierarchy();
  bool gone = owner->removed_ || (owner->owner_ && owner->owner_->destroyed_);
  if (!hidden && !gone) return false;
  log::warn(std::string(what) + " of " + (owner->type_ ? owner->type_->name : std::string("a component")) +
            " on '" + (owner->owner_ ? owner->owner_->path() : std::string()) + "' not started: its object is " +
            (gone ? "being removed" : "hidden"));
  return true;
}

SequenceHandle Engine::startSequence(Component* owner, Sequence seq) {
  Sequence::Handle h = seq.release();
  if (!h) return {};
  if (refuses(owner, "a sequence")) {
    h.destroy();
    return {};
  }
  auto entry = std::make_unique<SeqEntry>(SeqEntry{nextId(), owner, h});
  SeqEntry* e = entry.get();
  sequences_.push_back(std::move(entry));
  uint64_t id = e->id;
  auto& p = h.promise();
  p.running = true;
  h.resume();
  p.running = false;
  if (h.done() || p.stopped) {
    std::exception_ptr err = p.error;
    h.destroy();
    e->h = {};
    if (err) std::rethrow_exception(err);
  }
  return SequenceHandle{id};
}

void Engine::stopSequence(SequenceHandle handle) {
  if (!handle) return;
  for (auto& s : sequences_) {
    if (s->id != handle.id || !s->h) continue;
    auto& p = s->h.promise();
    p.stopped = true;
    if (!p.running) {
      s->h.destroy();
      s->h = {};
    }
    return;
  }
}

void Engine::stopAllSequences(Component* owner) {
  for (auto& s : sequences_) {
    if (s->owner != owner || !s->h) continue;
    auto& p = s->h.promise();
    p.stopped = true;
    if (!p.running) {
      s->h.destroy();
      s->h = {};
    }
  }
}

size_t Engine::runningSequences() const {
  size_t n = 0;
  for (auto& s : sequences_)
    if (s->h) ++n;
  return n;
}

void Engine::runSequences() {
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    SeqEntry* s = sequences_[i].get();
    if (!s->h) continue;
    auto& p = s->h.promise();
    if (p.stopped || frame_ <= p.suspendFrame) continue;
    bool due = p.wait == WaitKind::Frame ||
               (p.wait == WaitKind::GameSeconds && clock_.gameTime + kTimeEpsilon >= p.due) ||
               (p.wait == WaitKind::RealSeconds && clock_.realTime + kTimeEpsilon >= p.due);
    if (!due) continue;
    Sequence::Handle h = s->h;
    p.running = true;
    h.resume();
    s = sequences_[i].get();  // the vector may have grown
    p.running = false;
    if (h.done() || p.stopped) {
      std::exception_ptr err = p.error;
      h.destroy();
      s->h = {};
      if (err) {
        eraseFinishedSequences();
        std::rethrow_exception(err);
      }
    }
  }
  eraseFinishedSequences();
}

void Engine::eraseFinishedSequences() {
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                  [](const std::unique_ptr<SeqEntry>& s) { return !s->h; }),
                   sequences_.end());
}

// ---- delayed calls -----------------------------------------------------------

void Engine::addDelayedCall(Component* owner, std::string operation, float seconds) {
  if (owner && (owner->removed_ || (owner->owner_ && owner->owner_->destroyed_))) {
    refuses(owner, "a delayed call");
    return;
  }
  delayed_.push_back({owner, std::move(operation), clock_.gameTime + decimalSeconds(std::max(0.0f, seconds)),
                      waitBaseFrame(), ++delayedSeq_});
}

void Engine::cancelDelayedCalls(Component* owner) {
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [owner](const DelayedCall& d) { return d.owner == owner; }),
                 delayed_.end());
}

void Engine::runDelayedCalls() {
  for (;;) {
    // Earliest due call first; calls added during this pass wait for the next frame.
    auto best = delayed_.end();
    for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
      if (it->addedFrame >= frame_ || clock_.gameTime + kTimeEpsilon < it->due) continue;
      if (best == delayed_.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq))
        best = it;
    }
    if (best == delayed_.end()) return;
    DelayedCall call = *best;
    delayed_.erase(best);
    if (call.owner->owner_->destroyed_) continue;
    call.owner->call(call.operation);
  }
}

// ---- time --------------------------------------------------------------------

float Time::deltaTime() { return Engine::get().clock().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::get().clock().unscaledDelta; }
float Time::fixedDeltaTime() { return Engine::get().clock().fixedDelta; }
void Time::setFixedDeltaTime(float s) { Engine::get().clock().fixedDelta = std::max(0.0f, s); }
float Time::timeScale() { return Engine::get().clock().timeScale; }
void Time::setTimeScale(float s) { Engine::get().clock().timeScale = std::max(0.0f, s); }
float Time::time() { return static_cast<float>(Engine::get().clock().gameTime); }
double Time::timeAsDouble() { return Engine::get().clock().gameTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::get().clock().realTime); }
double Time::realtimeAsDouble() { return Engine::get().clock().realTime; }
uint64_t Time::frameCount() { return Engine::get().frameCount(); }
bool Time::inPhysicsStep() { return Engine::get().clock().inPhysics; }

}  // namespace rr
