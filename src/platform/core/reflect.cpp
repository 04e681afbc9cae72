#include "platform/core/reflect.h"

#include <nlohmann/json.hpp>

namespace rr {

using json = nlohmann::json;

namespace {
const json& J(const void* n) { return *static_cast<const json*>(n); }
const char* kindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "a number";
  }
}
[[noreturn]] void wrongKind(const json& j, const char* want) {
  throw ContentError(std::string("expected ") + want + ", found " + kindOf(j) + " " + j.dump());
}
}  // namespace

bool ContentValue::isNull() const { return J(node_).is_null(); }
bool ContentValue::isBool() const { return J(node_).is_boolean(); }
bool ContentValue::isNumber() const { return J(node_).is_number(); }
bool ContentValue::isInteger() const {
  const json& j = J(node_);
  if (j.is_number_integer()) return true;
  if (j.is_number_float()) {
    double d = j.get<double>();
    return d == static_cast<double>(static_cast<int64_t>(d));
  }
  return false;
}
bool ContentValue::isString() const { return J(node_).is_string(); }
bool ContentValue::isArray() const { return J(node_).is_array(); }
bool ContentValue::isObject() const { return J(node_).is_object(); }

bool ContentValue::asBool() const {
  const json& j = J(node_);
  if (!j.is_boolean()) wrongKind(j, "a boolean");
  return j.get<bool>();
}
double ContentValue::asNumber() const {
  const json& j = J(node_);
  if (!j.is_number()) wrongKind(j, "a number");
  return j.get<double>();
}
int64_t ContentValue::asInteger() const {
  const json& j = J(node_);
  if (!isInteger()) wrongKind(j, "an integer");
  return j.is_number_integer() ? j.get<int64_t>() : static_cast<int64_t>(j.get<double>());
}
std::string ContentValue::asString() const {
  const json& j = J(node_);
  if (!j.is_string()) wrongKind(j, "a string");
  return j.get<std::string>();
}
size_t ContentValue::size() const { return J(node_).size(); }
ContentValue ContentValue::operator[](size_t i) const {
  const json& j = J(node_);
  if (!j.is_array() || i >= j.size()) throw ContentError("missing list element " + std::to_string(i));
  return ContentValue(&j[i]);
}
bool ContentValue::has(std::string_view key) const {
  const json& j = J(node_);
  return j.is_object() && j.find(std::string(key)) != j.end();
}
ContentValue ContentValue::operator[](std::string_view key) const {
  const json& j = J(node_);
  if (!j.is_object()) wrongKind(j, "an object");
  auto it = j.find(std::string(key));
  if (it == j.end()) throw ContentError("missing \"" + std::string(key) + "\"");
  return ContentValue(&*it);
}
std::vector<std::string> ContentValue::keys() const {
  std::vector<std::string> out;
  const json& j = J(node_);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}
std::string ContentValue::dump() const { return J(node_).dump(); }
const char* ContentValue::kindName() const { return kindOf(J(node_)); }

void FieldCodec<Vec3>::read(Vec3& out, const ContentValue& v, LoadContext&) {
  if (!v.isArray() || v.size() != 3) throw ContentError("expected a vector [x, y, z], found " + v.dump());
  out = {static_cast<float>(v[0].asNumber()), static_cast<float>(v[1].asNumber()), static_cast<float>(v[2].asNumber())};
}

void FieldCodec<Quat>::read(Quat& out, const ContentValue& v, LoadContext&) {
  if (v.isObject() && v.has("euler")) {
    ContentValue e = v["euler"];
    if (!e.isArray() || e.size() != 3) throw ContentError("expected \"euler\": [x, y, z]");
    out = Quat::euler(static_cast<float>(e[0].asNumber()), static_cast<float>(e[1].asNumber()),
                      static_cast<float>(e[2].asNumber()));
    return;
  }
  if (!v.isArray() || v.size() != 4)
    throw ContentError("expected a rotation [x, y, z, w] or {\"euler\": [x, y, z]}, found " + v.dump());
  out = {static_cast<float>(v[0].asNumber()), static_cast<float>(v[1].asNumber()), static_cast<float>(v[2].asNumber()),
         static_cast<float>(v[3].asNumber())};
}

std::string componentClassName(std::type_index type) {
  const TypeInfo* t = Registry::get().find(type);
  return t && t->create ? t->name : std::string("component of the needed class");
}

Registry& Registry::get() {
  static Registry r;
  return r;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  if (it != byType_.end()) return it->second;
  // Classes that are not registered (test fixtures) get a nameless entry.
  static TypeInfo unregistered{"(unregistered component)", {}, {}, {}, {}};
  return &unregistered;
}

TypeInfo& Registry::add(std::string name, std::type_index type) {
  auto& slot = types_[name];
  if (!slot) slot = std::make_unique<TypeInfo>();
  *slot = TypeInfo{};
  slot->name = std::move(name);
  byType_[type] = slot.get();
  return *slot;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : types_) out.push_back(n);
  return out;
}

}  // namespace rr
