// Reflection registry: for each component class, its fields by name with
// their types (so content can set designer values), its operations by name
// (so delayed calls and UI bindings can call them) and its record handlers
// by name (operations that take a list of numbers, so one object can hand a
// record such as a damage record to another by name: SceneObject::sendMessage).
//
//   class punchBag : public Component {
//    public:
//     float strength = 10;
//     void hit();
//     void takeDamage(const std::vector<float>& record);
//     static void reflect(Reflect<punchBag>& r) {
//       r.field("strength", &punchBag::strength).positive();
//       r.method("hit", &punchBag::hit);
//       r.method("takeDamage", &punchBag::takeDamage);
//     }
//   };
//   registerComponent<punchBag>("punchBag");
//
// Every number content gives must be finite (and fit the field's type); a
// field may also say the range its values lie in (`positive()`,
// `atLeast(lo)`, `atMost(hi)`, `range(lo, hi)`, or any test with `check`),
// one declaration beside the field:
//
//   r.field("force", &punchBag::force).positive().atMost(1e4);
//
// A value outside it is an error where it is read, for content, --set and
// every other reflected write alike, and the field keeps its old value.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/object.h"

namespace rr {

class AudioClip;

// A bad content value; the loader adds the file, object and field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Read-only view of one value of a content file (JSON behind the layer).
class ContentValue {
 public:
  explicit ContentValue(const void* node) : node_(node) {}
  bool isNull() const;
  bool isBool() const;
  bool isNumber() const;
  bool isInteger() const;
  bool isString() const;
  bool isArray() const;
  bool isObject() const;
  bool asBool() const;  // each throws ContentError naming the expected kind
  double asNumber() const;
  // A number that a 32-bit float holds as a finite value.
  float asFloat() const;
  // A whole number that fits 64 bits (2^64 - 1 is out of range, not -1).
  int64_t asInteger() const;
  std::string asString() const;
  size_t size() const;
  ContentValue operator[](size_t i) const;
  bool has(std::string_view key) const;
  ContentValue operator[](std::string_view key) const;
  std::vector<std::string> keys() const;
  // The value as JSON, cut short for a message (about 80 characters at
  // most, however large or deep the value).
  std::string dump() const;
  // "a string", "a number", "a list", ... for error messages.
  const char* kindName() const;
  const void* node() const { return node_; }

 private:
  const void* node_;
};

// Resolves references while a scene loads: paths to objects are looked up
// after every object of the scene exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual void resolveObject(const std::string& path, std::function<void(SceneObject*)> set) = 0;
  virtual AudioClip* clip(const std::string& name) = 0;
};

// A piece of content text (a name, a key, a path) for a one-line message:
// at most `max` bytes, control characters written as escapes.
std::string clipText(std::string_view text, size_t max = 80);

// The registered name of a component class ("a component of the needed
// class" when it has none), for messages.
std::string componentClassName(std::type_index type);

// One type of field: how content sets it.
template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static const char* kind() { return "a boolean"; }
  static void read(bool& out, const ContentValue& v, LoadContext&) { out = v.asBool(); }
};
template <>
struct FieldCodec<int> {
  static const char* kind() { return "an integer"; }
  static void read(int& out, const ContentValue& v, LoadContext&) {
    int64_t i = v.asInteger();
    if (i < INT32_MIN || i > INT32_MAX) throw ContentError("integer out of range");
    out = static_cast<int>(i);
  }
};
template <>
struct FieldCodec<float> {
  static const char* kind() { return "a number"; }
  static void read(float& out, const ContentValue& v, LoadContext&) { out = v.asFloat(); }
};
template <>
struct FieldCodec<std::string> {
  static const char* kind() { return "a string"; }
  static void read(std::string& out, const ContentValue& v, LoadContext&) { out = v.asString(); }
};
template <>
struct FieldCodec<Vec3> {
  static const char* kind() { return "a vector [x, y, z]"; }
  static void read(Vec3& out, const ContentValue& v, LoadContext&);
};
template <>
struct FieldCodec<Quat> {
  static const char* kind() { return "a rotation [x, y, z, w] or {\"euler\": [x, y, z]}"; }
  static void read(Quat& out, const ContentValue& v, LoadContext&);
};
template <>
struct FieldCodec<SceneObject*> {
  static const char* kind() { return "an object path"; }
  static void read(SceneObject*& out, const ContentValue& v, LoadContext& ctx) {
    if (v.isNull()) {
      out = nullptr;
      return;
    }
    ctx.resolveObject(v.asString(), [&out](SceneObject* o) { out = o; });
  }
};
template <>
struct FieldCodec<Transform*> {
  static const char* kind() { return "an object path"; }
  static void read(Transform*& out, const ContentValue& v, LoadContext& ctx) {
    if (v.isNull()) {
      out = nullptr;
      return;
    }
    ctx.resolveObject(v.asString(), [&out](SceneObject* o) { out = &o->transform(); });
  }
};
template <>
struct FieldCodec<AudioClip*> {
  static const char* kind() { return "a sound name"; }
  static void read(AudioClip*& out, const ContentValue& v, LoadContext& ctx) {
    out = v.isNull() ? nullptr : ctx.clip(v.asString());
  }
};
// A reference to a component: the path of its object; the component of the
// field's class on that object is taken.
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const char* kind() { return "an object path"; }
  static void read(T*& out, const ContentValue& v, LoadContext& ctx) {
    if (v.isNull()) {
      out = nullptr;
      return;
    }
    std::string path = v.asString();
    ctx.resolveObject(path, [&out, path](SceneObject* o) {
      out = o->getComponent<T>();
      if (!out) throw ContentError("object '" + path + "' has no " + componentClassName(typeid(T)));
    });
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static const char* kind() { return "a list"; }
  static void read(std::vector<T>& out, const ContentValue& v, LoadContext& ctx) {
    if (!v.isArray()) throw ContentError("expected a list");
    out.clear();
    out.resize(v.size());  // stable storage before deferred references are queued
    for (size_t i = 0; i < v.size(); ++i) FieldCodec<T>::read(out[i], v[i], ctx);
  }
};
template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static const char* kind() { return "a fixed-size list"; }
  static void read(std::array<T, N>& out, const ContentValue& v, LoadContext& ctx) {
    if (!v.isArray() || v.size() != N) throw ContentError("expected a list of " + std::to_string(N) + " elements");
    for (size_t i = 0; i < N; ++i) FieldCodec<T>::read(out[i], v[i], ctx);
  }
};

// Objects and components of a copied tree to their copies; anything outside
// the tree maps to itself.
class CopyMap {
 public:
  virtual ~CopyMap() = default;
  virtual SceneObject* object(SceneObject* o) const = 0;
  virtual Component* component(Component* c) const = 0;
};

// How a copy's reference field follows the copy: references into the copied
// tree are pointed at the copies. Plain values are left alone.
template <class T, class = void>
struct RefRemap {
  static void apply(T&, const CopyMap&) {}
};
template <>
struct RefRemap<SceneObject*> {
  static void apply(SceneObject*& p, const CopyMap& m) {
    if (p) p = m.object(p);
  }
};
template <>
struct RefRemap<Transform*> {
  static void apply(Transform*& p, const CopyMap& m) {
    if (p) p = &m.object(&p->object())->transform();
  }
};
template <class T>
struct RefRemap<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void apply(T*& p, const CopyMap& m) {
    if (p) p = static_cast<T*>(m.component(p));
  }
};
template <class T>
struct RefRemap<std::vector<T>> {
  static void apply(std::vector<T>& v, const CopyMap& m) {
    for (auto& e : v) RefRemap<T>::apply(e, m);
  }
};
template <class T, size_t N>
struct RefRemap<std::array<T, N>> {
  static void apply(std::array<T, N>& v, const CopyMap& m) {
    for (auto& e : v) RefRemap<T>::apply(e, m);
  }
};

// The range a number field's values lie in (each number of a vector or a
// list field): from lo (itself left out when loOpen: "> 0") to hi.
struct FieldLimits {
  double lo = -INFINITY, hi = INFINITY;
  bool loOpen = false;
  bool any() const { return lo != -INFINITY || hi != INFINITY; }
  bool admits(double v) const { return (loOpen ? v > lo : v >= lo) && v <= hi; }
  // "must be > 0", "must be from 0 to 1", "must be at least 0.001".
  std::string describe() const;
  // Throws ContentError naming the value and the range when `v` is outside.
  void check(double v) const;
};

// How limits reach the numbers inside a field's value.
template <class F, class = void>
struct LimitsOf {
  static constexpr bool kApplies = false;
};
template <>
struct LimitsOf<float> {
  static constexpr bool kApplies = true;
  static void check(float v, const FieldLimits& l) { l.check(v); }
};
template <>
struct LimitsOf<int> {
  static constexpr bool kApplies = true;
  static void check(int v, const FieldLimits& l) { l.check(v); }
};
template <>
struct LimitsOf<Vec3> {
  static constexpr bool kApplies = true;
  static void check(const Vec3& v, const FieldLimits& l) {
    l.check(v.x);
    l.check(v.y);
    l.check(v.z);
  }
};
template <class T>
struct LimitsOf<std::vector<T>, std::enable_if_t<LimitsOf<T>::kApplies>> {
  static constexpr bool kApplies = true;
  static void check(const std::vector<T>& v, const FieldLimits& l) {
    for (const T& e : v) LimitsOf<T>::check(e, l);
  }
};
template <class T, size_t N>
struct LimitsOf<std::array<T, N>, std::enable_if_t<LimitsOf<T>::kApplies>> {
  static constexpr bool kApplies = true;
  static void check(const std::array<T, N>& v, const FieldLimits& l) {
    for (const T& e : v) LimitsOf<T>::check(e, l);
  }
};

struct FieldInfo {
  std::string name;
  std::string kind;
  std::function<void(Component&, const ContentValue&, LoadContext&)> read;
  // Set for reference fields: points a copy's references at the copied tree.
  std::function<void(Component&, const CopyMap&)> remap;
  FieldLimits limits;  // of a number field; none by default
};

class TypeInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
  // Operations that take a record of numbers (kept apart: a delayed call or
  // a UI binding has no record to give).
  std::map<std::string, std::function<void(Component&, const std::vector<float>&)>, std::less<>> recordMethods;
  // The class overrides the trigger-enter handler: the physics looks for
  // trigger entries only where a component would hear them.
  bool handlesTriggers = true;
  // The class overrides these steps: the frame loop calls a step only on
  // the components whose class has one (most components have none).
  bool hasPhysicsStep = true, hasFrame = true, hasLateFrame = true;
  // The class's steps only place what is drawn (a camera rig, a light that
  // follows a fighter): a run that draws nothing skips them (see Steps).
  bool stepsWhenDrawn = false;

  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  bool hasMethod(std::string_view n) const { return methods.find(n) != methods.end(); }
  bool hasRecordMethod(std::string_view n) const { return recordMethods.find(n) != recordMethods.end(); }
};

template <class F>
constexpr bool kIsRefType = std::is_same_v<F, SceneObject*> || std::is_same_v<F, Transform*> ||
                            (std::is_pointer_v<F> && std::is_base_of_v<Component, std::remove_pointer_t<F>>);
template <class F>
struct IsReference : std::bool_constant<kIsRefType<F>> {};
template <class F>
struct IsReference<std::vector<F>> : IsReference<F> {};
template <class F, size_t N>
struct IsReference<std::array<F, N>> : IsReference<F> {};
template <class F>
constexpr bool kIsReference = IsReference<F>::value;

template <class T, class F>
class FieldBuilder;

template <class T>
class Reflect {
 public:
  explicit Reflect(TypeInfo& t) : t_(t) {}
  template <class F>
  FieldBuilder<T, F> field(const char* name, F T::*member) {
    FieldInfo info{name,
                   FieldCodec<F>::kind(),
                   [member](Component& c, const ContentValue& v, LoadContext& ctx) {
                     FieldCodec<F>::read(static_cast<T&>(c).*member, v, ctx);
                   },
                   {}};
    if constexpr (kIsReference<F>)
      info.remap = [member](Component& c, const CopyMap& m) { RefRemap<F>::apply(static_cast<T&>(c).*member, m); };
    t_.fields.push_back(std::move(info));
    return FieldBuilder<T, F>(t_, t_.fields.size() - 1, member);
  }
  Reflect& method(const char* name, void (T::*fn)()) {
    t_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  Reflect& method(const char* name, void (T::*fn)(const std::vector<float>&)) {
    t_.recordMethods[name] = [fn](Component& c, const std::vector<float>& record) { (static_cast<T&>(c).*fn)(record); };
    return *this;
  }
  // Fields and operations of a base class.
  template <class Base>
  Reflect& inherit() {
    Reflect<Base> b(t_);
    Base::reflect(b);
    return *this;
  }

 protected:
  TypeInfo& t_;
};

// The field just added, to say what its values must be:
//   r.field("mass", &RigidBody::mass).positive().atMost(1e6)
//    .field("bounciness", &Collider::bounciness).range(0, 1)
//    .field("key", &orbit_switch::key).check(Input::isKeyName, "a key name");
// A lower bound (positive, atLeast) and an upper one (atMost) add up, in
// either order. A value is read into a copy, checked, and only then stored.
template <class T, class F>
class FieldBuilder : public Reflect<T> {
 public:
  FieldBuilder(TypeInfo& t, size_t index, F T::*member) : Reflect<T>(t), index_(index), member_(member) {}

  // > 0.
  FieldBuilder& positive() { return lower(0, true); }
  // >= lo.
  FieldBuilder& atLeast(double lo) { return lower(lo, false); }
  // <= hi (a value past it breaks what reads the field).
  FieldBuilder& atMost(double hi) {
    limits().hi = hi;
    install();
    return *this;
  }
  // From lo to hi, both included.
  FieldBuilder& range(double lo, double hi) { return lower(lo, false).atMost(hi); }
  // Any other rule: `ok` must hold for the value read; `what` names what it
  // must be in the error ("a key name").
  FieldBuilder& check(bool (*ok)(const F&), const char* what) {
    ok_ = ok;
    what_ = what;
    install();
    return *this;
  }

 private:
  FieldLimits& limits() {
    static_assert(LimitsOf<F>::kApplies, "limits are for number fields (and vectors and lists of numbers)");
    return this->t_.fields[index_].limits;
  }
  FieldBuilder& lower(double lo, bool open) {
    limits().lo = lo;
    limits().loOpen = open;
    install();
    return *this;
  }
  void install() {
    static_assert(!kIsReference<F>, "reference fields take no limits");
    FieldInfo& f = this->t_.fields[index_];
    F T::*member = member_;
    FieldLimits limits = f.limits;
    bool (*ok)(const F&) = ok_;
    std::string what = what_ ? what_ : "";
    f.read = [member, limits, ok, what](Component& c, const ContentValue& v, LoadContext& ctx) {
      F value = static_cast<T&>(c).*member;
      FieldCodec<F>::read(value, v, ctx);
      if constexpr (LimitsOf<F>::kApplies) {
        if (limits.any()) LimitsOf<F>::check(value, limits);
      } else {
        (void)limits;  // a field of text or of a kind of its own: its test is `ok`
      }
      if (ok && !ok(value)) throw ContentError("expected " + what + ", found " + v.dump());
      static_cast<T&>(c).*member = std::move(value);
    };
  }
  size_t index_;
  F T::*member_;
  bool (*ok_)(const F&) = nullptr;
  const char* what_ = nullptr;
};

class Registry {
 public:
  static Registry& get();
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  TypeInfo& add(std::string name, std::type_index type);
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// Whether a component class handles trigger entries: it, or a base between
// it and Component, overrides onTriggerEnter. A handler out of reach (or
// overloaded) is taken as an override.
template <class T>
constexpr bool overridesTriggerEnter() {
  if constexpr (requires { &T::onTriggerEnter; })
    return !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)>;
  else return true;
}

// Whether a component class (or a base between it and Component) has its
// own physics, frame or late frame step; one out of reach counts as its own.
template <class T>
constexpr bool overridesPhysicsStep() {
  if constexpr (requires { &T::onPhysicsStep; })
    return !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
  else return true;
}
template <class T>
constexpr bool overridesFrame() {
  if constexpr (requires { &T::onFrame; }) return !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
  else return true;
}
template <class T>
constexpr bool overridesLateFrame() {
  if constexpr (requires { &T::onLateFrame; }) return !std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>;
  else return true;
}

// When a class's physics, frame and late frame steps run: always, or only in
// a run that draws the scene (a class whose steps place only what is drawn:
// a headless run skips them; its creation and first-frame steps still run).
enum class Steps { Always, WhenDrawn };

// Registers a component class under its game name. T needs a default
// constructor, a copy constructor and `static void reflect(Reflect<T>&)`.
template <class T>
const TypeInfo& registerComponent(const char* name, Steps steps = Steps::Always) {
  TypeInfo& t = Registry::get().add(name, typeid(T));
  t.create = [] { return std::unique_ptr<Component>(new T()); };
  t.clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
  t.handlesTriggers = overridesTriggerEnter<T>();
  t.hasPhysicsStep = overridesPhysicsStep<T>();
  t.hasFrame = overridesFrame<T>();
  t.hasLateFrame = overridesLateFrame<T>();
  t.stepsWhenDrawn = steps == Steps::WhenDrawn;
  Reflect<T> r(t);
  T::reflect(r);
  return t;
}

}  // namespace rr
