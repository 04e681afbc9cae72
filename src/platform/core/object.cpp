/*
 * Implements the scene tree: transforms that work out world poses, components that pass their
 * timing requests to the scheduler, and objects that own components and know whether they are
 * shown. Two caches carry most of the state. World poses are checked against the parent's stamp,
 * and shown-or-hidden answers against a global generation number that each change to the tree or
 * to an active flag must raise. Changes that affect running components are reported to the engine
 * after the new state is in place.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/internal/scheduler.h"
#include "platform/core/reflect.h"

namespace rr {

// ---- Transform -------------------------------------------------------------

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // The world pose must be read before parent_ changes, since it is computed through the parent.
  Vec3 p = position();
  Quat r = rotation();
  Engine& e = Engine::get();
  auto& roots = e.roots_;
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    roots.erase(std::remove(roots.begin(), roots.end(), owner_), roots.end());
  }
  // Taken under the old parent; the generation is raised after the switch, so the second query
  // below is worked out anew and not served from the cache.
  bool wasActive = owner_->activeInHierarchy();
  parent_ = parent;
  ++SceneObject::hierarchyGeneration_;
  if (parent_) parent_->children_.push_back(this);
  else roots.push_back(owner_);
  // Position and rotation are restored, but localScale is left alone, so the world scale follows
  // the new parent.
  if (keepWorld) {
    setPosition(p);
    setRotation(r);
  }
  bool nowActive = owner_->activeInHierarchy();
  // Reported last, when the lists, the parent and the pose are all settled for whatever the engine
  // runs in response.
  if (wasActive != nowActive) e.onActiveChanged(*owner_, nowActive);
}

// Walks one path part at a time, so "A//B/." finds the same child as "A/B", and an empty path
// gives this transform. Among children of equal name the first one not destroyed wins, and there
// is no backtracking into the others.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Transform* next = nullptr;
    for (auto* c : cur->children_)
      if (c->owner_->name == part && !c->owner_->isDestroyed()) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

namespace {
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
// Shared by all transforms, so a new parent that happens to reuse an old one's address still shows
// a different stamp.
uint64_t gWorldStamps = 0;
}  // namespace

// Brings the ancestors up to date first, then reuses the kept pose if the local fields, the parent
// and the parent's stamp all match. A change far up the chain thus reaches this transform through
// the stamps, with no need to notify children.
const Transform::World& Transform::world() const {
  const World* up = parent_ ? &parent_->world() : nullptr;
  World& w = world_;
  if (w.stamp != 0 && w.parent == parent_ && (!up || w.parentStamp == up->stamp) &&
      sameBits(w.localPosition, localPosition) && sameBits(w.localRotation, localRotation) &&
      sameBits(w.localScale, localScale))
    return w;
  Vec3 position, scl;
  Quat rotation;
  if (!up) {
    position = localPosition;
    rotation = localRotation.normalized();
    scl = localScale;
  } else {
    // With an unrotated parent at x = 1 and scale 2, a child at local x = 3 lands at 1 + 2 * 3 =
    // 7.
    position = up->position + up->rotation * scale(up->scale, localPosition);
    rotation = (up->rotation * localRotation.normalized()).normalized();
    scl = scale(up->scale, localScale);
  }
  // The inputs are recorded even when the resulting pose is the same, so that the next query
  // matches them and returns early.
  w.localPosition = localPosition;
  w.localRotation = localRotation;
  w.localScale = localScale;
  w.parent = parent_;
  w.parentStamp = up ? up->stamp : 0;
  // A pose made again but no different keeps its stamp, so the children's
  // poses stay good.
  if (w.stamp == 0 || !sameBits(w.position, position) || !sameBits(w.rotation, rotation) || !sameBits(w.scale, scl)) {
    w.position = position;
    w.rotation = rotation;
    w.scale = scl;
    w.stamp = ++gWorldStamps;
  }
  return w;
}

Vec3 Transform::position() const { return world().position; }

// Under a parent with zero scale on an axis, the local value on that axis becomes 0 whatever p
// asks for.
void Transform::setPosition(Vec3 p) { localPosition = parent_ ? parent_->inverseTransformPoint(p) : p; }

Quat Transform::rotation() const { return world().rotation; }

void Transform::setRotation(Quat q) {
  q = q.normalized();
  // world() computes parent * local, so the parent's rotation is taken off from the left.
  localRotation = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
}

// Scales are multiplied axis by axis without regard to rotation, so under an unevenly scaled
// parent a turned child's value is an approximation.
Vec3 Transform::lossyScale() const { return world().scale; }

Vec3 Transform::transformPoint(Vec3 local) const {
  const World& w = world();
  return w.position + w.rotation * scale(w.scale, local);
}

// Undoes transformPoint in reverse order: position, rotation, then scale. With position 1 and
// scale 2, world x = 7 gives back 3. An axis of zero scale yields 0 instead of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const World& w = this->world();
  Vec3 d = w.rotation.inverse() * (world - w.position);
  Vec3 s = w.scale;
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  // A target within about a millionth of a unit gives no usable direction, so the rotation stays
  // as it is.
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

void Transform::rotate(Vec3 eulerDeg) {
  localRotation = (localRotation.normalized() * Quat::euler(eulerDeg)).normalized();
}

std::ostream& operator<<(std::ostream& os, const ObjectName& n) { return os << n.s_; }

// ---- Component -------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  // Before the object is live only the flag changes, and no enable or disable step is started from
  // here.
  if (owner_ && owner_->live_) Engine::get().enableComponent(*this, on);
}

bool Component::handlesTriggers() const { return !type_ || type_->handlesTriggers; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && !owner_->isDestroyed();
}

SequenceHandle Component::startSequence(Sequence seq) {
  return Engine::get().scheduler_->startSequence(this, std::move(seq));
}
void Component::stopSequence(SequenceHandle h) { Engine::get().scheduler_->stopSequence(h); }
void Component::stopAllSequences() { Engine::get().scheduler_->stopAllSequences(this); }

void Component::invoke(std::string_view operation, float seconds) {
  // Checked now because runDelayedCalls ignores the result of call(), so a misspelled name would
  // otherwise pass silently when due.
  if (!type_ || !type_->hasMethod(operation))
    throw std::invalid_argument("delayed call of unknown operation '" + std::string(operation) + "' on " +
                                (type_ ? type_->name : std::string("a component")) + " of '" + owner_->path() + "'");
  Engine::get().scheduler_->addDelayedCall(this, std::string(operation), seconds);
}

void Component::cancelInvokes() { Engine::get().scheduler_->cancelDelayedCalls(this); }

bool Component::call(std::string_view operation) {
  if (!type_) return false;
  auto it = type_->methods.find(operation);
  if (it == type_->methods.end()) return false;
  it->second(*this);
  return true;
}

// Looks in recordMethods, a table apart from the one the plain overload uses, so a name found by
// one overload need not be found by the other.
bool Component::call(std::string_view operation, const std::vector<float>& record) {
  if (!type_) return false;
  auto it = type_->recordMethods.find(operation);
  if (it == type_->recordMethods.end()) return false;
  it->second(*this, record);
  return true;
}

// ---- SceneObject -------------------------------------------------------------

SceneObject::~SceneObject() = default;

// Starts at 1 while activeSeen_ starts at 0, so a new object's cached answer is never taken as
// current.
uint64_t SceneObject::hierarchyGeneration_ = 1;

// Recomputes at most once per generation, asking the parent only if this object's own flag is on.
// The parents keep their answers too, so siblings asked later stop at the first shared ancestor.
bool SceneObject::activeInHierarchy() const {
  if (activeSeen_ == hierarchyGeneration_) return activeCached_;
  const Transform* up = transform_.parent_;
  activeCached_ = active_ && (!up || up->owner_->activeInHierarchy());
  activeSeen_ = hierarchyGeneration_;
  return activeCached_;
}

void SceneObject::setActive(bool on) {
  if (on == active_) return;
  bool before = activeInHierarchy();
  active_ = on;
  ++hierarchyGeneration_;
  bool after = activeInHierarchy();
  // Under a hidden parent both answers are false, so switching the flag reports nothing.
  if (before != after && live_) Engine::get().onActiveChanged(*this, after);
}

void SceneObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  Engine::get().noteLayerChange();
}

void SceneObject::setLayer(std::string_view layerName) {
  int n = Engine::get().layerNumber(layerName);
  // An unknown layer name falls back to layer 0.
  setLayer(n < 0 ? 0 : n);
}

const std::string& SceneObject::layerName() const { return Engine::get().layerName(layer_); }

Component* SceneObject::getComponent(std::string_view className) const {
  const TypeInfo* t = Registry::get().find(className);
  for (auto& c : components_)
    if (c->type_ == t || (c->type_ && c->type_->name == className)) return c.get();
  return nullptr;
}

Component* SceneObject::addComponent(std::string_view className) {
  const TypeInfo* t = Registry::get().find(className);
  if (!t) throw std::invalid_argument("unknown component class '" + std::string(className) + "'");
  return addComponent(t->create());
}

Component* SceneObject::addComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // Owner, id and type are set before onCreate, which may already use them. An instance built
  // directly has no type yet, so it is looked up by its dynamic class.
  raw->owner_ = this;
  raw->id_ = Engine::get().nextId();
  if (!raw->type_) raw->type_ = Registry::get().find(typeid(*raw));
  components_.push_back(std::move(c));
  Engine::get().trackComponent(raw);
  if (live_ && !destroyed_ && activeInHierarchy()) {
    raw->created_ = true;
    raw->onCreate();
    // onCreate may have disabled the component or hidden or destroyed its object, so the
    // conditions are tested again before enabling.
    if (raw->enabled_ && activeInHierarchy() && !destroyed_) Engine::get().enableComponent(*raw, true);
  }
  return raw;
}

int SceneObject::sendMessage(std::string_view operation, const std::vector<float>& record) {
  // A handler may add components: ask those that were there when it was sent.
  std::vector<Component*> asked;
  asked.reserve(components_.size());
  for (auto& c : components_) asked.push_back(c.get());
  int ran = 0;
  for (Component* c : asked) ran += c->call(operation, record);
  return ran;
}

std::string SceneObject::path() const {
  std::string p = name;
  // Grows from the object upwards: "C", then "B/C", then "A/B/C".
  for (const Transform* t = transform_.parent_; t; t = t->parent_) p = t->owner_->name + "/" + p;
  return p;
}

}  // namespace rr
