// Scene objects, their transforms and the components attached to them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/sequence.h"
#include "platform/math/vec.h"

namespace rr {

class SceneObject;
class Component;
class Collider;
struct Collision;
class Engine;
class TypeInfo;

// Position, rotation and scale relative to the parent (or the world).
// The world pose is worked out on demand and kept: it is made again only
// when the local pose of this transform or of one of its ancestors has
// changed since (the local fields are compared bit for bit, so writing them
// directly is fine), with the same arithmetic as walking the chain each time.
class Transform {
 public:
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  SceneObject& object() const { return *owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  // Re-parents; with keepWorld the world pose stays where it was.
  void setParent(Transform* parent, bool keepWorld = true);
  Transform* find(std::string_view path) const;  // "Child/Grandchild"

  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;  // normalised world rotation
  void setRotation(Quat q);
  Vec3 lossyScale() const;
  void setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
  }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  // Turns the forward axis towards a world point, keeping `up` up.
  void lookAt(Vec3 target, Vec3 up = Vec3::up());
  // Rotates by Euler angles (degrees) about the object's own axes.
  void rotate(Vec3 eulerDeg);
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

 private:
  friend class SceneObject;
  friend class Engine;
  // The world pose and what it was made from.
  struct World {
    Vec3 localPosition, localScale;
    Quat localRotation;
    const Transform* parent = nullptr;
    uint64_t parentStamp = 0;
    Vec3 position, scale;
    Quat rotation;       // normalised
    uint64_t stamp = 0;  // changes when the world pose does; 0: not made yet
  };
  const World& world() const;

  SceneObject* owner_ = nullptr;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable World world_;
};

// Base of every behaviour. The engine calls the steps below at the fixed
// moments of the frame loop; a component sees them only while it is enabled
// and its object is shown (creation, destroy and quit excepted). Creation runs
// when the object first comes alive shown; the first-frame step runs once,
// before the component's first physics step, contact or frame step.
class Component {
 public:
  Component() = default;
  // Copies take the designer values only; a copy starts its own life.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  SceneObject& object() const { return *owner_; }
  Transform& transform() const;
  const TypeInfo& type() const { return *type_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Unique for the run; Engine::componentById() tells whether it still exists.
  uint64_t id() const { return id_; }
  bool isActiveAndEnabled() const;

  // Lifecycle, in the order the engine calls them.
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onQuit() {}  // the application closes (also hidden or disabled)
  virtual void onContactBegin(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  // Whether this component's class overrides onTriggerEnter (true for a
  // class the registry does not know: it may).
  bool handlesTriggers() const;

  // Timed sequences owned by this component. One started while the object
  // is hidden or being removed does not run (a warning says so): hiding and
  // removal end a component's sequences.
  SequenceHandle startSequence(Sequence seq);
  void stopSequence(SequenceHandle h);
  void stopAllSequences();
  // Calls one of this component's own operations by name after `seconds` of
  // game time. An unknown name throws std::invalid_argument at the call.
  void invoke(std::string_view operation, float seconds);
  void cancelInvokes();
  // Calls an operation by name now; false if this class has no such operation.
  bool call(std::string_view operation);
  // Calls a record handler by name now, handing it `record`; false if this
  // class has no record handler of that name.
  bool call(std::string_view operation, const std::vector<float>& record);

  template <class T>
  T* getComponent() const;

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Scheduler;
  SceneObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool removed_ = false;        // its removal has begun: no new sequences or delayed calls
  uint64_t id_ = 0;
};

// A scene object's name: read it as a std::string; assign it a new one.
// Every assignment is counted, so a lookup by name (Engine::find) can keep
// its answer for as long as no object has been renamed, created, removed,
// shown or hidden.
class ObjectName {
 public:
  ObjectName() = default;
  ObjectName(const ObjectName&) = delete;
  ObjectName& operator=(const ObjectName&) = delete;
  ObjectName& operator=(std::string s) {
    s_ = std::move(s);
    ++changes_;
    return *this;
  }

  operator const std::string&() const { return s_; }
  operator std::string_view() const { return s_; }
  const std::string& str() const { return s_; }
  const char* c_str() const { return s_.c_str(); }
  size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }

  friend bool operator==(const ObjectName& a, std::string_view b) { return std::string_view(a.s_) == b; }
  friend bool operator==(const ObjectName& a, const ObjectName& b) { return a.s_ == b.s_; }
  friend std::string operator+(const ObjectName& a, std::string_view b) { return std::string(a.s_).append(b); }
  friend std::string operator+(std::string a, const ObjectName& b) { return a.append(b.s_); }
  friend std::string operator+(const char* a, const ObjectName& b) { return std::string(a).append(b.s_); }
  friend std::ostream& operator<<(std::ostream& os, const ObjectName& n);

  // How many names have been assigned so far (in any object).
  static uint64_t changes() { return changes_; }

 private:
  std::string s_;
  static inline uint64_t changes_ = 0;
};

class SceneObject {
 public:
  ObjectName name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  int layer() const { return layer_; }
  void setLayer(int layer);
  void setLayer(std::string_view layerName);
  const std::string& layerName() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Shows or hides the object; components get their enabled and disabled steps.
  void setActive(bool on);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const;
  Component* getComponent(std::string_view className) const;
  // Adds a component of a registered class (or a given instance) now; its
  // creation step runs at once when the object is shown in a live scene.
  Component* addComponent(std::string_view className);
  Component* addComponent(std::unique_ptr<Component> c);
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(std::unique_ptr<Component>(new T())));
  }
  std::string path() const;  // "Parent/Child"
  // Hands `record` to the record handler named `operation` of every
  // component of this object, in the order they were added, enabled or not;
  // components without such a handler are skipped, and a name nobody has is
  // no error. Returns how many components ran it. Components a handler adds
  // to the object are not asked.
  int sendMessage(std::string_view operation, const std::vector<float>& record);
  bool isDestroyed() const { return destroyed_; }
  uint64_t id() const { return id_; }

  ~SceneObject();

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  SceneObject() = default;
  // Changes whenever any object is shown or hidden, re-parented or taken
  // out of its parent: an object keeps its activeInHierarchy() answer while
  // this stays the same.
  static uint64_t hierarchyGeneration_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable uint64_t activeSeen_ = 0;  // hierarchyGeneration_ of activeCached_
  mutable bool activeCached_ = false;
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  bool live_ = false;  // part of a running scene (creation steps have run)
  bool persistent_ = false;
  uint64_t id_ = 0;
};

template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}

template <class T>
T* SceneObject::getComponentInChildren() const {
  if (auto* t = getComponent<T>()) return t;
  for (auto* c : transform_.children())
    if (auto* t = c->object().getComponentInChildren<T>()) return t;
  return nullptr;
}

}  // namespace rr
