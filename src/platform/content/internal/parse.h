// Reading content files: a file's JSON with its nesting bounded, and the
// checks and messages every part of the loader shares (keys, strings,
// vectors, rotations, names, where an error is). Internal to the loader.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/content/loader.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr::content {

using json = nlohmann::json;

// A value of a file, or of --set, with its depth bounded before it is
// built: nothing after the parse (messages, copies, the build) then meets a
// value nested deeper than a content file ever needs.
json parseText(const std::string& text);
// A file read whole (bounded) and parsed; any failure is a ContentError
// naming the file.
json parseFile(const std::string& path, size_t* bytes = nullptr);
// nlohmann's own messages start with "[json.exception....] "; the rest is enough.
std::string jsonMessage(const json::exception& e);

const char* kindOf(const json& j);
std::string brief(const json& j);

// Every key of `j` must be one of `allowed`: a misspelt key is an error, not
// a value that silently keeps its default. `where` is only made for the error.
template <class Where>
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const Where& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      std::string list;
      for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
      throw ContentError(where() + ": unknown key \"" + clipText(it.key()) + "\" (expected one of " + list + ")");
    }
  }
}

std::string needString(const json& j, const char* key);
bool needBool(const json& j, const char* key);
Vec3 readVec3(const json& j, const char* what);
// The same, each number inside `limits` ("\"scale\": 0 is out of range (must be > 0 ...)").
Vec3 readVec3(const json& j, const char* what, const FieldLimits& limits);
Quat readRotation(const json& j);

// A scene or prefab name as a file name: no way out of its folder, no byte
// that would cut the name short.
bool validName(const std::string& name, bool allowSlash);
// An object's path for a message: its last part when the whole is long.
std::string shortPath(const SceneObject& o);
std::string objWhere(const std::string& file, const SceneObject& o);

}  // namespace rr::content
