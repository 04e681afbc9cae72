#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/internal/scheduler.h"
#include "platform/core/reflect.h"

namespace rr {

// ---- Transform -------------------------------------------------------------

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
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
  bool wasActive = owner_->activeInHierarchy();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  else roots.push_back(owner_);
  if (keepWorld) {
    setPosition(p);
    setRotation(r);
  }
  bool nowActive = owner_->activeInHierarchy();
  if (wasActive != nowActive) e.onActiveChanged(*owner_, nowActive);
}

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

Vec3 Transform::position() const {
  if (!parent_) return localPosition;
  return parent_->transformPoint(localPosition);
}

void Transform::setPosition(Vec3 p) { localPosition = parent_ ? parent_->inverseTransformPoint(p) : p; }

Quat Transform::rotation() const {
  if (!parent_) return localRotation.normalized();
  return (parent_->rotation() * localRotation.normalized()).normalized();
}

void Transform::setRotation(Quat q) {
  q = q.normalized();
  localRotation = parent_ ? (parent_->rotation().inverse() * q).normalized() : q;
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale;
  return scale(parent_->lossyScale(), localScale);
}

Vec3 Transform::transformPoint(Vec3 local) const { return position() + rotation() * scale(lossyScale(), local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 d = rotation().inverse() * (world - position());
  Vec3 s = lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::lookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, up));
}

void Transform::rotate(Vec3 eulerDeg) {
  localRotation = (localRotation.normalized() * Quat::euler(eulerDeg)).normalized();
}

// ---- Component -------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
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

// ---- SceneObject -------------------------------------------------------------

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent_)
    if (!t->owner_->active_) return false;
  return true;
}

void SceneObject::setActive(bool on) {
  if (on == active_) return;
  bool before = activeInHierarchy();
  active_ = on;
  bool after = activeInHierarchy();
  if (before != after && live_) Engine::get().onActiveChanged(*this, after);
}

void SceneObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  Engine::get().noteLayerChange();
}

void SceneObject::setLayer(std::string_view layerName) {
  int n = Engine::get().layerNumber(layerName);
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
  raw->owner_ = this;
  raw->id_ = Engine::get().nextId();
  if (!raw->type_) raw->type_ = Registry::get().find(typeid(*raw));
  components_.push_back(std::move(c));
  Engine::get().trackComponent(raw);
  if (live_ && !destroyed_ && activeInHierarchy()) {
    raw->created_ = true;
    raw->onCreate();
    if (raw->enabled_ && activeInHierarchy() && !destroyed_) Engine::get().enableComponent(*raw, true);
  }
  return raw;
}

std::string SceneObject::path() const {
  std::string p = name;
  for (const Transform* t = transform_.parent_; t; t = t->parent_) p = t->owner_->name + "/" + p;
  return p;
}

}  // namespace rr
