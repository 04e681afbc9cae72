// Content files read and parsed, and the loader's shared checks and messages.
#include "platform/content/internal/parse.h"

#include <functional>

#include "platform/audio/audio.h"
#include "platform/files/files.h"

namespace rr::content {

namespace {

// Counts how deep a text's values nest, without building them.
struct DepthCheck : json::json_sax_t {
  int depth = 0;
  bool tooDeep = false;
  bool deeper() {
    if (++depth <= ContentLimits::kMaxNesting) return true;
    tooDeep = true;
    return false;  // stops the scan
  }
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return deeper(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return --depth, true; }
  bool start_array(std::size_t) override { return deeper(); }
  bool end_array() override { return --depth, true; }
  bool parse_error(std::size_t, const std::string&, const json::exception&) override { return false; }
};

}  // namespace

// A first pass only counts the depth; the library's own depth callback would
// make the parse quadratic in the length of a list.
json parseText(const std::string& text) {
  DepthCheck check;
  json::sax_parse(text, &check, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  if (check.tooDeep)
    throw ContentError("values nested deeper than " + std::to_string(ContentLimits::kMaxNesting) + " levels");
  return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

json parseFile(const std::string& path, size_t* bytes) {
  std::string text, why;
  if (!files::readRegularFile(path, ContentLimits::kMaxFileBytes, text, why))
    throw ContentError(clipText(path, 300) + ": " + why);
  if (bytes) *bytes = text.size();
  try {
    return parseText(text);
  } catch (const ContentError& e) {
    throw ContentError(clipText(path, 300) + ": " + e.what());
  } catch (const json::exception& e) {
    // Syntax errors, and numbers too large for a double.
    std::string msg = jsonMessage(e);
    auto p = msg.find("parse error");
    throw ContentError(clipText(path, 300) + ": " + clipText(p == std::string::npos ? msg : msg.substr(p), 200));
  }
}

std::string jsonMessage(const json::exception& e) {
  std::string msg = e.what();
  auto p = msg.find("] ");
  return p == std::string::npos ? msg : msg.substr(p + 2);
}

const char* kindOf(const json& j) { return ContentValue(&j).kindName(); }
std::string brief(const json& j) { return ContentValue(&j).dump(); }

std::string needString(const json& j, const char* key) {
  if (!j.is_string())
    throw ContentError(std::string("\"") + key + "\": expected a string, found " + kindOf(j) + " " + brief(j));
  return j.get<std::string>();
}

bool needBool(const json& j, const char* key) {
  if (!j.is_boolean())
    throw ContentError(std::string("\"") + key + "\": expected true or false, found " + kindOf(j) + " " + brief(j));
  return j.get<bool>();
}

Vec3 readVec3(const json& j, const char* what) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw ContentError(std::string("\"") + what + "\": expected [x, y, z], found " + brief(j));
  try {
    return {ContentValue(&j[0]).asFloat(), ContentValue(&j[1]).asFloat(), ContentValue(&j[2]).asFloat()};
  } catch (const ContentError& e) {
    throw ContentError(std::string("\"") + what + "\": " + e.what());
  }
}

Vec3 readVec3(const json& j, const char* what, const FieldLimits& limits) {
  Vec3 v = readVec3(j, what);
  try {
    LimitsOf<Vec3>::check(v, limits);
  } catch (const ContentError& e) {
    throw ContentError(std::string("\"") + what + "\": " + e.what());
  }
  return v;
}

Quat readRotation(const json& j) {
  Quat q;
  struct NoRefs : LoadContext {
    void resolveObject(const std::string&, std::function<void(SceneObject*)>) override {}
    AudioClip* clip(const std::string&) override { return nullptr; }
  } none;
  try {
    if (j.is_object()) checkKeys(j, {"euler"}, [] { return std::string("a rotation object"); });
    FieldCodec<Quat>::read(q, ContentValue(&j), none);
  } catch (const ContentError& e) {
    throw ContentError(std::string("\"rotation\": ") + e.what());
  }
  return q;
}

// A scene or prefab name as a file name: no way out of its folder, no byte
// that would cut the name short.
bool validName(const std::string& name, bool allowSlash) {
  if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20 || (c == '/' && !allowSlash)) return false;
  return name.front() != '/';
}

// An object's path for a message: its last part when the whole is long.
std::string shortPath(const SceneObject& o) {
  std::string p = o.path();
  if (p.size() > 160) p = "..." + p.substr(p.size() - 160);
  return clipText(p, 200);
}

std::string objWhere(const std::string& file, const SceneObject& o) {
  return clipText(file, 300) + ": object '" + shortPath(o) + "'";
}

}  // namespace rr::content
