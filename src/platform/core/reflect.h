// Reflection registry: for each component class, its fields by name with
// their types (so content can set designer values) and its operations by name
// (so delayed calls and UI bindings can call them).
//
//   class punchBag : public Component {
//    public:
//     float strength = 10;
//     void hit();
//     static void reflect(Reflect<punchBag>& r) {
//       r.field("strength", &punchBag::strength);
//       r.method("hit", &punchBag::hit);
//     }
//   };
//   registerComponent<punchBag>("punchBag");
#pragma once

#include <array>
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
  int64_t asInteger() const;
  std::string asString() const;
  size_t size() const;
  ContentValue operator[](size_t i) const;
  bool has(std::string_view key) const;
  ContentValue operator[](std::string_view key) const;
  std::vector<std::string> keys() const;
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
  static void read(float& out, const ContentValue& v, LoadContext&) { out = static_cast<float>(v.asNumber()); }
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

struct FieldInfo {
  std::string name;
  std::string kind;
  std::function<void(Component&, const ContentValue&, LoadContext&)> read;
  // Set for reference fields: points a copy's references at the copied tree.
  std::function<void(Component&, const CopyMap&)> remap;
};

class TypeInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
  // The class overrides the trigger-enter handler: the physics looks for
  // trigger entries only where a component would hear them.
  bool handlesTriggers = true;

  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  bool hasMethod(std::string_view n) const { return methods.find(n) != methods.end(); }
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

template <class T>
class Reflect {
 public:
  explicit Reflect(TypeInfo& t) : t_(t) {}
  template <class F>
  Reflect& field(const char* name, F T::*member) {
    FieldInfo info{name,
                   FieldCodec<F>::kind(),
                   [member](Component& c, const ContentValue& v, LoadContext& ctx) {
                     FieldCodec<F>::read(static_cast<T&>(c).*member, v, ctx);
                   },
                   {}};
    if constexpr (kIsReference<F>)
      info.remap = [member](Component& c, const CopyMap& m) { RefRemap<F>::apply(static_cast<T&>(c).*member, m); };
    t_.fields.push_back(std::move(info));
    return *this;
  }
  Reflect& method(const char* name, void (T::*fn)()) {
    t_.methods[name] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }
  // Fields and operations of a base class.
  template <class Base>
  Reflect& inherit() {
    Reflect<Base> b(t_);
    Base::reflect(b);
    return *this;
  }

 private:
  TypeInfo& t_;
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

// Registers a component class under its game name. T needs a default
// constructor, a copy constructor and `static void reflect(Reflect<T>&)`.
template <class T>
const TypeInfo& registerComponent(const char* name) {
  TypeInfo& t = Registry::get().add(name, typeid(T));
  t.create = [] { return std::unique_ptr<Component>(new T()); };
  t.clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
  t.handlesTriggers = overridesTriggerEnter<T>();
  Reflect<T> r(t);
  T::reflect(r);
  return t;
}

}  // namespace rr
