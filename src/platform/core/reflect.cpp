/*
 * Turns parsed JSON into checked field values and keeps the table of component classes. A
 * ContentValue is a bare pointer to a JSON node, so the document must outlive every view made from
 * it. Its accessors test the node's kind before converting, the vector and rotation codecs are
 * built on them, and a mismatch becomes a ContentError that usually shows a shortened form of the
 * value. The Registry owns its TypeInfo entries by name and indexes the same entries by C++ type,
 * handing out pointers into its own storage.
 */
#include "platform/core/reflect.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace rr {

using json = nlohmann::json;

namespace {
// The cast is unchecked: the pointer must be to a live nlohmann::json, since the header only
// carries it as void.
const json& J(const void* n) { return *static_cast<const json*>(n); }
const char* kindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    // Signed, unsigned and floating numbers are separate types in the library, and all end up
    // here.
    default: return "a number";
  }
}

// A string as JSON, its first 40 bytes at most (bytes that are not UTF-8
// shown as replacement characters).
void quoted(const std::string& s, std::string& out) {
  // The cut counts bytes and may split a multi-byte character; with the default error handler dump
  // would then throw instead of giving a text.
  out += json(s.size() > 40 ? s.substr(0, 40) : s).dump(-1, ' ', false, json::error_handler_t::replace);
  // The text ends with the closing quote, so inserting one place before the end puts the dots
  // inside the quotes.
  if (s.size() > 40) out.insert(out.size() - 1, "...");
}

// A short JSON text of `j` for messages: at most about `room` characters,
// and never deeper than a few levels (so a value nested thousands deep
// costs nothing to show).
void brief(const json& j, std::string& out, size_t room, int depth) {
  // A soft limit, tested before a value is started: a string begun at 79 characters is still
  // written, and open brackets are closed afterwards.
  if (out.size() >= room) return;
  switch (j.type()) {
    case json::value_t::array:
    case json::value_t::object: {
      const bool arr = j.is_array();
      out += arr ? '[' : '{';
      // An empty container is exempt because it prints in full as [] or {} and needs no further
      // recursion.
      if (depth >= 4 && !j.empty()) {
        out += "...";
      } else {
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
          if (out.size() >= room) {
            out += "...";
            break;
          }
          if (!first) out += ", ";
          first = false;
          if (!arr) {
            quoted(it.key(), out);
            out += ": ";
          }
          brief(*it, out, room, depth + 1);
        }
      }
      out += arr ? ']' : '}';
      break;
    }
    case json::value_t::string: quoted(j.get_ref<const std::string&>(), out); break;
    default: out += j.dump(); break;
  }
}
std::string brief(const json& j) {
  std::string out;
  brief(j, out, 80, 0);
  return out;
}

[[noreturn]] void wrongKind(const json& j, const char* want) {
  throw ContentError(std::string("expected ") + want + ", found " + kindOf(j) + " " + brief(j));
}

// Nine significant digits tell any two floats apart, though a float widened to double shows its
// rounding: 0.1f prints as 0.100000001.
std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// 2^63 as a double: every double below it (and at or above -2^63) fits int64.
constexpr double kTwo63 = 9223372036854775808.0;
}  // namespace

std::string clipText(std::string_view text, size_t max) {
  std::string out;
  for (char c : text) {
    if (out.size() >= max) {
      out += "...";
      break;
    }
    // Where char is signed, bytes from 0x80 up would be negative and pass the control test;
    // unsigned, they go through unchanged and a newline becomes \x0a.
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// The open-ended cases come first so that no message prints an infinity as a bound. For example,
// positive().atMost(1e4) reaches the third line and gives "must be > 0 and at most 10000".
std::string FieldLimits::describe() const {
  if (hi == INFINITY) return std::string("must be ") + (loOpen ? "> " : "at least ") + number(lo);
  if (lo == -INFINITY) return "must be at most " + number(hi);
  if (loOpen) return "must be > " + number(lo) + " and at most " + number(hi);
  return "must be from " + number(lo) + " to " + number(hi);
}

void FieldLimits::check(double v) const {
  // NaN fails every comparison in admits, so it is refused even when no bound is set.
  if (!admits(v)) throw ContentError(number(v) + " is out of range (" + describe() + ")");
}

bool ContentValue::isNull() const { return J(node_).is_null(); }
bool ContentValue::isBool() const { return J(node_).is_boolean(); }
bool ContentValue::isNumber() const { return J(node_).is_number(); }
bool ContentValue::isInteger() const {
  const json& j = J(node_);
  if (j.is_number_integer()) return true;
  if (j.is_number_float()) {
    double d = j.get<double>();
    // 3.0 counts as an integer and 3.5 does not. An infinity equals its own truncation, hence the
    // finite test.
    return std::isfinite(d) && d == std::trunc(d);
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
float ContentValue::asFloat() const {
  double d = asNumber();
  // A number past the float range would turn into an infinity.
  if (!(std::fabs(d) <= FLT_MAX)) throw ContentError("number out of range: " + brief(J(node_)) + " (too large)");
  return static_cast<float>(d);
}
int64_t ContentValue::asInteger() const {
  const json& j = J(node_);
  if (!isInteger()) wrongKind(j, "an integer");
  // This must come before the signed branch: is_number_integer is also true for unsigned values,
  // and reading a large one as int64_t would wrap it to a negative number.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT64_MAX)) throw ContentError("integer out of range: " + brief(j));
    return static_cast<int64_t>(u);
  }
  if (j.is_number_integer()) return j.get<int64_t>();
  double d = j.get<double>();
  // Converting a double outside the int64 range is undefined, so it is tested first. The upper
  // bound is strict because 2^63 itself does not fit, while -2^63 does.
  if (!(d >= -kTwo63 && d < kTwo63)) throw ContentError("integer out of range: " + brief(j));
  return static_cast<int64_t>(d);
}
std::string ContentValue::asString() const {
  const json& j = J(node_);
  if (!j.is_string()) wrongKind(j, "a string");
  return j.get<std::string>();
}
size_t ContentValue::size() const { return J(node_).size(); }
ContentValue ContentValue::operator[](size_t i) const {
  const json& j = J(node_);
  // The library does not check the index of a const list, so it is done here.
  if (!j.is_array() || i >= j.size()) throw ContentError("missing list element " + std::to_string(i));
  return ContentValue(&j[i]);
}
bool ContentValue::has(std::string_view key) const {
  const json& j = J(node_);
  // A key whose value is null still counts as present; a node that is not an object has no keys.
  return j.is_object() && j.find(std::string(key)) != j.end();
}
ContentValue ContentValue::operator[](std::string_view key) const {
  const json& j = J(node_);
  if (!j.is_object()) wrongKind(j, "an object");
  auto it = j.find(std::string(key));
  if (it == j.end()) throw ContentError("missing \"" + std::string(key) + "\"");
  return ContentValue(&*it);
}
// Names come out sorted, not in file order, because the library's default object is a std::map.
// Anything but an object gives an empty list.
std::vector<std::string> ContentValue::keys() const {
  std::vector<std::string> out;
  const json& j = J(node_);
  if (j.is_object())
    for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}
std::string ContentValue::dump() const { return brief(J(node_)); }
const char* ContentValue::kindName() const { return kindOf(J(node_)); }

void FieldCodec<Vec3>::read(Vec3& out, const ContentValue& v, LoadContext&) {
  if (!v.isArray() || v.size() != 3) throw ContentError("expected a vector [x, y, z], found " + v.dump());
  // All three numbers are converted before the assignment, so a bad one throws with `out`
  // unchanged.
  out = {v[0].asFloat(), v[1].asFloat(), v[2].asFloat()};
}

void FieldCodec<Quat>::read(Quat& out, const ContentValue& v, LoadContext&) {
  // An object without "euler" falls through to the list test below and is refused there.
  if (v.isObject() && v.has("euler")) {
    ContentValue e = v["euler"];
    if (!e.isArray() || e.size() != 3) throw ContentError("expected \"euler\": [x, y, z]");
    out = Quat::euler(e[0].asFloat(), e[1].asFloat(), e[2].asFloat());
    return;
  }
  if (!v.isArray() || v.size() != 4)
    throw ContentError("expected a rotation [x, y, z, w] or {\"euler\": [x, y, z]}, found " + v.dump());
  Quat q{v[0].asFloat(), v[1].asFloat(), v[2].asFloat(), v[3].asFloat()};
  // Raw components are kept as written, but they are squared wherever the
  // rotation is normalised: past about 1.8e19 a square is no float (a
  // target of 1e21 broke the joint). A million is far past any rotation
  // written by hand or by the game.
  constexpr float kMax = 1e6f;
  for (float c : {q.x, q.y, q.z, q.w})
    if (!(std::fabs(c) <= kMax))
      throw ContentError("a rotation's numbers [x, y, z, w] must be from -1000000 to 1000000, found " + v.dump());
  // A rotation needs a direction:
  // all four zero (or so small that squaring them vanishes) normalise to
  // nothing, and every rotation built on it would be NaN.
  double n2 = double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w;
  // The limit is on the squared length, so it means a length of about 1e-6: [0, 0, 0, 0.001] gives
  // 1e-6 and passes, [0, 0, 0, 1e-7] gives 1e-14 and throws.
  if (!(n2 >= 1e-12)) throw ContentError("a rotation [x, y, z, w] must not be (nearly) all zeros, found " + v.dump());
  out = q;
}

std::string componentClassName(std::type_index type) {
  const TypeInfo* t = Registry::get().find(type);
  // Lookup by type returns a placeholder for an unknown class, not null; its empty `create` is
  // what tells it apart here.
  return t && t->create ? t->name : std::string("component of the needed class");
}

Registry& Registry::get() {
  // Built on the first call, so it is ready even for a class registered during static
  // initialisation.
  static Registry r;
  return r;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = types_.find(name);
  // An unknown name gives null, unlike the lookup by type, so callers must test the result.
  return it == types_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  if (it != byType_.end()) return it->second;
  // Classes that are not registered (test fixtures) get a nameless entry.
  static TypeInfo unregistered{"(unregistered component)", {}, {}, {}, {}};
  // Its step and trigger flags keep their true defaults, so an unregistered class is treated as
  // having every step.
  return &unregistered;
}

TypeInfo& Registry::add(std::string name, std::type_index type) {
  // Registering a name again reuses its entry: the contents are reset but the address stays, so
  // pointers from earlier lookups remain valid. The key is copied here, before `name` is moved
  // from below.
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
