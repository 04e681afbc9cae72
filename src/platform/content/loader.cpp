#include "platform/content/loader.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/audio/audio.h"
#include "platform/files/files.h"

namespace rr {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::string jsonMessage(const json::exception& e);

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

// A value of a file, or of --set, with its depth bounded before it is
// built: nothing after the parse (messages, copies, the build) then meets a
// value nested deeper than a content file ever needs. (A first pass only
// counts the depth; the library's own depth callback would make the parse
// quadratic in the length of a list.)
json parseText(const std::string& text) {
  DepthCheck check;
  json::sax_parse(text, &check, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  if (check.tooDeep)
    throw ContentError("values nested deeper than " + std::to_string(ContentLimits::kMaxNesting) + " levels");
  return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

json parseFile(const std::string& path, size_t* bytes = nullptr) {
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

// nlohmann's own messages start with "[json.exception....] "; the rest is enough.
std::string jsonMessage(const json::exception& e) {
  std::string msg = e.what();
  auto p = msg.find("] ");
  return p == std::string::npos ? msg : msg.substr(p + 2);
}

const char* kindOf(const json& j) { return ContentValue(&j).kindName(); }
std::string brief(const json& j) { return ContentValue(&j).dump(); }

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

struct PendingRef {
  std::string path;
  SceneObject* base;  // prefab instance root, or null for the scene
  std::function<void(SceneObject*)> set;
  const std::string* file;  // for the message: file, object, field
  const SceneObject* object;
  const Component* component;  // the field the reference fills
  const FieldInfo* field;
  uint64_t read;  // which read of that field queued it
};

// Object settings an entry or an override may carry.
#define RR_OBJECT_SETTINGS "name", "tag", "layer", "active", "position", "rotation", "scale"

}  // namespace

struct ContentLibrary::Impl : LoadContext {
  const ContentLibrary* lib = nullptr;
  Engine* engine = nullptr;
  struct Prefab {
    json value;
    std::string file;
    size_t bytes = 0;
  };
  std::map<std::string, Prefab> prefabs;
  // Files read and parsed on a thread of their own while the window opens
  // (prefetchScene), each taken once by the first load that reads it.
  struct Parsed {
    json value;
    size_t bytes = 0;
    std::exception_ptr error;  // thrown where the file is read, as if read then
  };
  std::map<std::string, Parsed> parsed;
  std::thread prefetcher;

  ~Impl() {
    if (prefetcher.joinable()) prefetcher.join();
  }
  // A scene or a prefab instance starts building: no references, reads or
  // prefabs left from the last one, and the scene's budget spent afresh.
  void beginBuild(Engine& e) {
    engine = &e;
    refs.clear();
    lastRead.clear();
    prefabStack.clear();
    base = nullptr;
    objects = components = 0;
    bytes = 0;
  }
  // The file's value: parsed beside the start, or read now.
  json parse(const std::string& path, size_t* size) {
    if (prefetcher.joinable()) prefetcher.join();
    auto it = parsed.find(path);
    if (it == parsed.end()) return parseFile(path, size);
    Parsed p = std::move(it->second);
    parsed.erase(it);
    if (p.error) std::rethrow_exception(p.error);
    if (size) *size = p.bytes;
    return std::move(p.value);
  }
  std::vector<std::string> prefabStack;   // prefabs being built, outermost first
  std::vector<std::string> variantStack;  // prefab variants being read, outermost first
  std::vector<PendingRef> refs;
  // The latest read of each (component, field): a value read again (an
  // instance overriding its prefab) replaces the first, and the first
  // read's pending references would point into storage the new read has
  // replaced, so they are dropped when the references resolve.
  struct FieldOfComponent {
    size_t operator()(const std::pair<const Component*, const FieldInfo*>& k) const {
      return std::hash<const void*>()(k.first) * 31 ^ std::hash<const void*>()(k.second);
    }
  };
  // Hashed: a fight scene reads thousands of fields at each reload.
  std::unordered_map<std::pair<const Component*, const FieldInfo*>, uint64_t, FieldOfComponent> lastRead;
  uint64_t reads = 0;
  SceneObject* base = nullptr;
  // What is being read, for the references it queues.
  const std::string* readingFile = nullptr;
  const SceneObject* readingObject = nullptr;
  const Component* readingComponent = nullptr;
  const FieldInfo* readingField = nullptr;
  // The scene's budget, and its file for the message.
  size_t objects = 0, components = 0, bytes = 0;
  std::string sceneFile;
  // Name lookups while references resolve: children by name per object
  // (the first live one of a name, as Transform::find takes it) and the
  // scene's top objects by name (every one of a name, in order).
  std::unordered_map<const Transform*, std::unordered_map<std::string_view, Transform*>> childIndex;
  std::unordered_map<std::string_view, std::vector<SceneObject*>> rootIndex;
  bool rootIndexBuilt = false;

  void resolveObject(const std::string& path, std::function<void(SceneObject*)> set) override {
    refs.push_back({path, base, std::move(set), readingFile, readingObject, readingComponent, readingField, reads});
  }
  AudioClip* clip(const std::string& name) override {
    AudioClip* c = AudioClip::find(name);
    if (!c) throw ContentError("unknown sound '" + clipText(name) + "'");
    return c;
  }

  std::string prefabFile(const std::string& name) const { return lib->dir() + "/prefabs/" + name + ".json"; }

  const Prefab& prefab(const std::string& name) {
    auto it = prefabs.find(name);
    if (it != prefabs.end()) return it->second;
    std::string path = prefabFile(name);
    std::error_code ec;
    if (!validName(name, /*allowSlash=*/true) || !fs::exists(path, ec))
      throw ContentError("unknown prefab '" + clipText(name) + "' (no " + clipText(path, 300) + ")");
    size_t size = 0;
    json j = parse(path, &size);
    if (!j.is_object()) throw ContentError(clipText(path, 300) + ": a prefab holds one object (a JSON object)");
    if (j.contains("variantOf")) {
      // A variant builds its base's objects: they count against the limits too.
      j = variant(name, j, path);
      size += prefabs[j["__base"].get<std::string>()].bytes;
      j.erase("__base");
    }
    Prefab& p = prefabs[name];
    p.bytes = size;
    p.value = std::move(j);
    p.file = std::move(path);
    return p;
  }

  // A prefab variant: another prefab with edits, written in that prefab's own
  // names and applied to a copy of its file before anything is built, so the
  // variant builds exactly as if the edits had been written into the copy.
  //   {"variantOf": "fighter", "name": "...",
  //    "override": {".": {"remove": ["TovController"], "add": [...]},
  //                 "RightFoot": {"components": {"FeetContact": {"isbot": true}}}}}
  // An override may set the object settings (but not rename a part, which the
  // base's own references name), merge fields into the first component of a
  // class, remove the first component of a class, and add components.
  json variant(const std::string& name, const json& v, const std::string& path) {
    checkKeys(v, {"variantOf", RR_OBJECT_SETTINGS, "override"}, [&] { return clipText(path, 300); });
    std::string baseName;
    try {
      baseName = needString(v["variantOf"], "variantOf");
    } catch (const ContentError& e) {
      throw ContentError(path + ": " + e.what());
    }
    if (std::find(variantStack.begin(), variantStack.end(), baseName) != variantStack.end() || baseName == name)
      throw ContentError(path + ": prefab variant '" + name + "' is a variant of itself");
    variantStack.push_back(name);
    json out;
    try {
      out = prefab(baseName).value;
    } catch (const ContentError& e) {
      variantStack.pop_back();
      throw ContentError(path + ": \"variantOf\": " + e.what());
    }
    variantStack.pop_back();
    for (const char* key : {RR_OBJECT_SETTINGS})
      if (v.contains(key)) out[key] = v[key];
    out["__base"] = baseName;  // taken off again by prefab()
    if (!v.contains("override")) return out;
    const json& ov = v["override"];
    if (!ov.is_object()) throw ContentError(path + ": \"override\" must be an object");
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      const std::string at = path + ": override '" + it.key() + "'";
      json* entry = findEntry(out, it.key());
      if (!entry) throw ContentError(at + ": prefab '" + baseName + "' has no object '" + it.key() + "'");
      const json& e = it.value();
      if (!e.is_object()) throw ContentError(at + " must be an object");
      checkKeys(e, {"tag", "layer", "active", "position", "rotation", "scale", "components", "add", "remove"},
                [&] { return at; });
      for (const char* key : {"tag", "layer", "active", "position", "rotation", "scale"})
        if (e.contains(key)) (*entry)[key] = e[key];
      json& comps = (*entry)["components"];
      if (comps.is_null()) comps = json::array();
      auto firstOf = [&comps](const std::string& cls) {
        for (auto c = comps.begin(); c != comps.end(); ++c)
          if (c->is_object() && c->contains("type") && (*c)["type"] == cls) return c;
        return comps.end();
      };
      if (e.contains("remove")) {
        if (!e["remove"].is_array()) throw ContentError(at + ": \"remove\" must be a list of class names");
        for (const json& cls : e["remove"]) {
          if (!cls.is_string()) throw ContentError(at + ": \"remove\" must be a list of class names");
          std::string c = cls.get<std::string>();
          auto found = firstOf(c);
          if (found == comps.end()) throw ContentError(at + ": no component '" + c + "' to remove");
          comps.erase(found);
        }
      }
      if (e.contains("components")) {
        if (!e["components"].is_object()) throw ContentError(at + ": \"components\" must map classes to fields");
        for (auto c = e["components"].begin(); c != e["components"].end(); ++c) {
          auto found = firstOf(c.key());
          if (found == comps.end()) throw ContentError(at + ": no component '" + c.key() + "' to override");
          if (!c.value().is_object()) throw ContentError(at + ": fields of " + c.key() + " must be an object");
          json& fields = (*found)["fields"];
          if (fields.is_null()) fields = json::object();
          for (auto f = c.value().begin(); f != c.value().end(); ++f) fields[f.key()] = f.value();
        }
      }
      if (e.contains("add")) {
        if (!e["add"].is_array()) throw ContentError(at + ": \"add\" must be a list");
        for (const json& c : e["add"]) comps.push_back(c);
      }
    }
    return out;
  }

  // The entry of a prefab's JSON at a path of its own names ("." the root).
  static json* findEntry(json& root, const std::string& path) {
    if (path == ".") return &root;
    json* at = &root;
    std::stringstream names(path);
    std::string part;
    while (std::getline(names, part, '/')) {
      json* next = nullptr;
      if (at->contains("children") && (*at)["children"].is_array())
        for (json& c : (*at)["children"])
          if (c.is_object() && c.contains("name") && c["name"] == part) {
            next = &c;
            break;
          }
      if (!next) return nullptr;
      at = next;
    }
    return at;
  }

  // Each object, component and prefab instance counts against the scene's
  // limits, so a small file cannot build without end.
  void spend(size_t newObjects, size_t newComponents, size_t newBytes) {
    const std::string& file = sceneFile;
    objects += newObjects;
    components += newComponents;
    bytes += newBytes;
    if (objects > ContentLimits::kMaxObjects)
      throw ContentError(clipText(file, 300) + ": the scene builds more than " +
                         std::to_string(ContentLimits::kMaxObjects) + " objects (prefab instances included)");
    if (components > ContentLimits::kMaxComponents)
      throw ContentError(clipText(file, 300) + ": the scene builds more than " +
                         std::to_string(ContentLimits::kMaxComponents) + " components (prefab instances included)");
    if (bytes > ContentLimits::kMaxBuiltBytes)
      throw ContentError(clipText(file, 300) + ": the scene's files and prefab instances come to more than " +
                         std::to_string(ContentLimits::kMaxBuiltBytes) + " bytes of content");
  }

  SceneObject& newObject(std::string name, Transform* parent) {
    spend(1, 0, 0);
    return engine->createObject(std::move(name), parent);
  }

  void applySettings(SceneObject& o, const json& entry, const std::string& file) {
    const char* key = "";
    try {
      if (entry.contains(key = "name")) o.name = needString(entry["name"], key);
      if (entry.contains(key = "tag")) o.tag = needString(entry["tag"], key);
      if (entry.contains(key = "layer")) {
        std::string l = needString(entry["layer"], key);
        int n = engine->layerNumber(l);
        if (n < 0) throw ContentError("\"layer\": unknown layer '" + clipText(l) + "' (not in build.json \"layers\")");
        o.setLayer(n);
      }
      if (entry.contains(key = "active")) o.setActive(needBool(entry["active"], key));
      if (entry.contains(key = "position")) o.transform().localPosition = readVec3(entry["position"], key);
      if (entry.contains(key = "rotation")) o.transform().localRotation = readRotation(entry["rotation"]);
      if (entry.contains(key = "scale")) {
        Vec3 s = readVec3(entry["scale"], key);
        // A scale of zero squashes the object and everything under it to
        // nothing (and its physics shapes with it); a negative one turns
        // it inside out.
        if (!(s.x > 0 && s.y > 0 && s.z > 0))
          throw ContentError("\"scale\": each value must be > 0, found " + brief(entry["scale"]));
        o.transform().localScale = s;
      }
    } catch (const json::exception& e) {
      throw ContentError(objWhere(file, o) + ": \"" + key + "\": " + jsonMessage(e));
    } catch (const ContentError& e) {
      throw ContentError(objWhere(file, o) + ": " + e.what());
    }
  }

  void setFields(Component& c, const json& fields, SceneObject& o, const std::string& file) {
    if (!fields.is_object())
      throw ContentError(objWhere(file, o) + ": \"fields\" of " + c.type().name + " must be an object");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const FieldInfo* f = c.type().field(it.key());
      auto at = [&] { return objWhere(file, o) + ": field '" + c.type().name + "." + clipText(it.key()) + "'"; };
      if (!f) throw ContentError(at() + ": no such field");
      lastRead[{&c, f}] = ++reads;
      readingFile = &file;
      readingObject = &o;
      readingComponent = &c;
      readingField = f;
      try {
        f->read(c, ContentValue(&it.value()), *this);
      } catch (const ContentError& e) {
        throw ContentError(at() + ": " + e.what());
      } catch (const json::exception& e) {
        throw ContentError(at() + ": " + jsonMessage(e));
      }
      readingComponent = nullptr;
      readingField = nullptr;
    }
  }

  void addComponents(SceneObject& o, const json& list, const std::string& file) {
    if (!list.is_array()) throw ContentError(objWhere(file, o) + ": \"components\" must be a list");
    spend(0, list.size(), 0);
    for (const json& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw ContentError(objWhere(file, o) + ": a component needs a \"type\" (its class name)");
      std::string type = cj["type"].get<std::string>();
      const TypeInfo* t = Registry::get().find(type);
      if (!t || !t->create)
        throw ContentError(objWhere(file, o) + ": unknown component class '" + clipText(type) + "'");
      checkKeys(cj, {"type", "enabled", "fields"}, [&] { return objWhere(file, o) + ": component " + type; });
      Component* c = o.addComponent(t->create());
      if (cj.contains("enabled")) {
        try {
          c->setEnabled(needBool(cj["enabled"], "enabled"));
        } catch (const ContentError& e) {
          throw ContentError(objWhere(file, o) + ": component " + clipText(type) + ": " + e.what());
        }
      }
      if (cj.contains("fields")) setFields(*c, cj["fields"], o, file);
    }
  }

  // `depth` counts the objects above this one, prefab instances included;
  // it bounds the recursion of the build (and of everything that walks the
  // tree later).
  void checkDepth(int depth, Transform* parent, const std::string& file) {
    if (depth < ContentLimits::kMaxObjectDepth) return;
    throw ContentError((parent ? objWhere(file, parent->object()) : clipText(file, 300)) +
                       ": objects nested deeper than " + std::to_string(ContentLimits::kMaxObjectDepth) + " levels");
  }

  void buildChildren(const json& entry, SceneObject& o, const std::string& file, int depth) {
    if (!entry.contains("children")) return;
    const json& children = entry["children"];
    if (!children.is_array()) throw ContentError(objWhere(file, o) + ": \"children\" must be a list");
    if (!children.empty()) checkDepth(depth + 1, &o.transform(), file);
    for (const json& ch : children) build(ch, &o.transform(), file, depth + 1);
  }

  SceneObject& build(const json& entry, Transform* parent, const std::string& file, int depth) {
    auto at = [&] {
      return parent ? objWhere(file, parent->object()) + ": a child" : clipText(file, 300) + ": an object";
    };
    if (!entry.is_object()) throw ContentError(at() + " must be a JSON object, found " + brief(entry));
    if (entry.contains("prefab")) return buildInstance(entry, parent, file, depth);
    std::string name = "Object";
    if (entry.contains("name")) {
      try {
        name = needString(entry["name"], "name");
      } catch (const ContentError& e) {
        throw ContentError(at() + ": " + e.what());
      }
    }
    SceneObject& o = newObject(std::move(name), parent);
    checkKeys(entry, {RR_OBJECT_SETTINGS, "components", "children"}, [&] { return objWhere(file, o); });
    applySettings(o, entry, file);
    if (entry.contains("components")) addComponents(o, entry["components"], file);
    buildChildren(entry, o, file, depth);
    return o;
  }

  SceneObject& buildInstance(const json& entry, Transform* parent, const std::string& file, int depth) {
    auto parentAt = [&] {
      return parent ? objWhere(file, parent->object()) + ": a child" : clipText(file, 300) + ": an object";
    };
    std::string name;
    try {
      name = needString(entry["prefab"], "prefab");
    } catch (const ContentError& e) {
      throw ContentError(parentAt() + ": " + e.what());
    }
    auto at = [&] {
      std::string label = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : name;
      return clipText(file, 300) + ": object '" +
             clipText((parent ? shortPath(parent->object()) + "/" : std::string()) + label, 240) + "'";
    };
    checkKeys(entry, {"prefab", "override", RR_OBJECT_SETTINGS}, at);
    if (std::find(prefabStack.begin(), prefabStack.end(), name) != prefabStack.end())
      throw ContentError(at() + ": prefab '" + clipText(name) + "' contains itself");
    const Prefab* pp;
    try {
      pp = &prefab(name);
    } catch (const ContentError& e) {
      throw ContentError(at() + ": " + e.what());
    }
    const json& p = pp->value;
    const std::string& pfile = pp->file;
    spend(0, 0, pp->bytes);
    prefabStack.push_back(name);
    SceneObject* savedBase = base;
    size_t firstRef = refs.size();
    // Build the prefab's tree; its references are relative to the new root
    // and use the prefab's own names, so they are resolved before any override
    // renames an object.
    std::string rootName = name;
    if (p.contains("name")) {
      try {
        rootName = needString(p["name"], "name");
      } catch (const ContentError& e) {
        throw ContentError(clipText(pfile, 300) + ": " + e.what());
      }
    }
    SceneObject& root = newObject(rootName, parent);
    base = &root;
    checkKeys(p, {RR_OBJECT_SETTINGS, "components", "children"}, [&] { return objWhere(pfile, root); });
    applySettings(root, p, pfile);
    if (p.contains("components")) addComponents(root, p["components"], pfile);
    buildChildren(p, root, pfile, depth);
    resolve(firstRef, &root);
    base = savedBase;
    prefabStack.pop_back();

    // Overrides by the prefab's own paths, then the instance's root settings.
    if (entry.contains("override")) {
      const json& ov = entry["override"];
      if (!ov.is_object()) throw ContentError(at() + ": \"override\" must be an object");
      std::vector<std::pair<SceneObject*, const json*>> targets;
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        Transform* t = root.transform().find(it.key());
        if (!t)
          throw ContentError(at() + ": override of prefab '" + clipText(name) + "': no object '" + clipText(it.key()) +
                             "'");
        if (!it.value().is_object())
          throw ContentError(at() + ": override '" + clipText(it.key()) + "' must be an object");
        checkKeys(it.value(), {RR_OBJECT_SETTINGS, "components", "add"},
                  [&] { return at() + ": override '" + clipText(it.key()) + "'"; });
        targets.push_back({&t->object(), &it.value()});
      }
      // Override values are written in the scene's terms.
      for (auto& [o, oj] : targets) {
        if (oj->contains("components")) {
          const json& comps = (*oj)["components"];
          if (!comps.is_object())
            throw ContentError(objWhere(file, *o) + ": override \"components\" must map classes to fields");
          for (auto it = comps.begin(); it != comps.end(); ++it) {
            Component* c = o->getComponent(it.key());
            if (!c) throw ContentError(objWhere(file, *o) + ": no component '" + clipText(it.key()) + "' to override");
            setFields(*c, it.value(), *o, file);
          }
        }
        if (oj->contains("add")) addComponents(*o, (*oj)["add"], file);
      }
      for (auto& [o, oj] : targets) applySettings(*o, *oj, file);
    }
    applySettings(root, entry, file);
    return root;
  }

  // The first live child of `t` named `name`, through an index made the
  // first time `t` is asked (the objects do not change while references
  // resolve), so many references cost no more than their paths.
  Transform* child(const Transform* t, std::string_view name) {
    auto [it, fresh] = childIndex.try_emplace(t);
    if (fresh)
      for (Transform* c : t->children())
        if (!c->object().isDestroyed()) it->second.try_emplace(c->object().name, c);
    auto found = it->second.find(name);
    return found == it->second.end() ? nullptr : found->second;
  }
  Transform* findBelow(const Transform* t, std::string_view path) {
    while (!path.empty()) {
      size_t slash = path.find('/');
      std::string_view part = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      if (part.empty() || part == ".") continue;
      t = child(t, part);
      if (!t) return nullptr;
    }
    return const_cast<Transform*>(t);
  }
  // As Engine::findByPath: "Root/Child" from the scene's top; every top
  // object of that name is tried in turn.
  SceneObject* findInScene(std::string_view path) {
    if (!rootIndexBuilt) {
      rootIndexBuilt = true;
      for (SceneObject* r : engine->roots())
        if (!r->isDestroyed()) rootIndex[r->name].push_back(r);
    }
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    auto it = rootIndex.find(head);
    if (it == rootIndex.end()) return nullptr;
    for (SceneObject* r : it->second)
      if (Transform* t = findBelow(&r->transform(), rest)) return &t->object();
    return nullptr;
  }

  // Resolves the references queued since `first`: those of the prefab
  // instance `onlyBase` (its own relative paths), or all of them.
  void resolve(size_t first, SceneObject* onlyBase, bool all = false) {
    // The tail is split in place: the instance's own references leave, the
    // rest stay queued in their order.
    auto own = [&](const PendingRef& r) {
      bool scenePath = !r.path.empty() && r.path.front() == '/';
      return all || (r.base == onlyBase && !scenePath);
    };
    auto mid = std::stable_partition(refs.begin() + static_cast<std::ptrdiff_t>(first), refs.end(),
                                     [&](const PendingRef& r) { return !own(r); });
    std::vector<PendingRef> todo(std::make_move_iterator(mid), std::make_move_iterator(refs.end()));
    refs.erase(mid, refs.end());
    // Objects were added since the last resolve: the indexes start anew.
    childIndex.clear();
    rootIndex.clear();
    rootIndexBuilt = false;
    for (auto& r : todo) {
      if (r.component && r.field) {
        auto last = lastRead.find({r.component, r.field});
        if (last != lastRead.end() && last->second != r.read) continue;  // replaced by a later read
      }
      bool scenePath = !r.path.empty() && r.path.front() == '/';
      SceneObject* o = nullptr;
      if (scenePath || !r.base) {
        o = findInScene(r.path);
      } else {
        Transform* t = findBelow(&r.base->transform(), r.path);
        o = t ? &t->object() : nullptr;
      }
      auto where = [&] {
        std::string w = r.file ? (r.object ? objWhere(*r.file, *r.object) : clipText(*r.file, 300)) : "--set";
        if (r.component && r.field) w += ": field '" + r.component->type().name + "." + r.field->name + "'";
        return w;
      };
      if (!o)
        throw ContentError(where() + ": no object '" + clipText(r.path) + "'" +
                           (r.base && !scenePath ? " inside the prefab" : " in the scene"));
      try {
        r.set(o);
      } catch (const ContentError& e) {
        throw ContentError(where() + ": " + e.what());
      }
    }
  }
};

ContentLibrary::ContentLibrary(std::string dir) : dir_(std::move(dir)), impl_(std::make_unique<Impl>()) {
  impl_->lib = this;
}
ContentLibrary::~ContentLibrary() = default;

BuildSettings ContentLibrary::loadBuild() const {
  std::string file = dir_ + "/build.json";
  json j = parseFile(file);
  BuildSettings b;
  std::string at = clipText(file, 300);
  try {
    if (!j.is_object()) throw ContentError("expected a JSON object");
    checkKeys(j, {"scenes", "layers", "ignoreCollisions", "physics"}, [] { return std::string("build settings"); });
    if (!j.contains("scenes") || !j["scenes"].is_array()) throw ContentError("\"scenes\" must be a list of names");
    for (auto& s : j["scenes"]) b.scenes.push_back(needString(s, "scenes"));
    if (!j.contains("layers") || !j["layers"].is_array()) throw ContentError("\"layers\" must be a list of names");
    for (auto& l : j["layers"]) b.layers.push_back(needString(l, "layers"));
    if (j.contains("ignoreCollisions")) {
      if (!j["ignoreCollisions"].is_array()) throw ContentError("\"ignoreCollisions\" must be a list of pairs");
      for (auto& p : j["ignoreCollisions"]) {
        if (!p.is_array() || p.size() != 2) throw ContentError("\"ignoreCollisions\": pairs of layer names");
        b.ignoreCollisions.push_back({needString(p[0], "ignoreCollisions"), needString(p[1], "ignoreCollisions")});
      }
    }
    if (j.contains("physics")) {
      if (!j["physics"].is_object()) throw ContentError("\"physics\" must be an object");
      checkKeys(j["physics"], {"gravity"}, [] { return std::string("\"physics\""); });
      if (j["physics"].contains("gravity")) b.gravity = readVec3(j["physics"]["gravity"], "gravity");
    }
  } catch (const json::exception& e) {
    throw ContentError(at + ": " + jsonMessage(e));
  } catch (const ContentError& e) {
    throw ContentError(at + ": " + e.what());
  }
  if (b.scenes.empty()) throw ContentError(at + ": \"scenes\" is empty");
  for (auto& s : b.scenes)
    if (!hasScene(s))
      throw ContentError(at + ": scene '" + clipText(s) + "' has no file scenes/" + clipText(s) + ".json");
  // The physics keeps which layers meet in 64-bit masks.
  if (b.layers.size() > ContentLimits::kMaxLayers)
    throw ContentError(at + ": more than " + std::to_string(ContentLimits::kMaxLayers) + " layers");
  for (size_t i = 0; i < b.layers.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (b.layers[i] == b.layers[k]) throw ContentError(at + ": layer '" + clipText(b.layers[i]) + "' is named twice");
  for (auto& [a, c] : b.ignoreCollisions)
    for (auto* l : {&a, &c})
      if (std::find(b.layers.begin(), b.layers.end(), *l) == b.layers.end())
        throw ContentError(at + ": \"ignoreCollisions\" names unknown layer '" + clipText(*l) + "'");
  return b;
}

bool ContentLibrary::hasScene(const std::string& name) const {
  if (!validName(name, /*allowSlash=*/false)) return false;
  // Anything of that name counts: a folder or a device there is then
  // reported as such when the scene loads.
  std::error_code ec;
  return fs::exists(fs::symlink_status(dir_ + "/scenes/" + name + ".json", ec));
}

void ContentLibrary::loadScene(Engine& engine, const std::string& name) {
  if (!hasScene(name))
    throw ContentError("unknown scene '" + clipText(name) + "' (no " + clipText(dir_, 300) + "/scenes/" +
                       clipText(name) + ".json)");
  std::string file = dir_ + "/scenes/" + name + ".json";
  size_t size = 0;
  Impl& im = *impl_;
  json j = im.parse(file, &size);
  // What the scene does not take is read again when wanted.
  struct ClearParsed {
    Impl& im;
    ~ClearParsed() { im.parsed.clear(); }
  } clearParsed{im};
  im.beginBuild(engine);
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    throw ContentError(clipText(file, 300) + ": a scene needs an \"objects\" list");
  checkKeys(j, {"objects"}, [&] { return clipText(file, 300); });
  im.sceneFile = file;
  im.spend(0, 0, size);
  for (const json& o : j["objects"]) im.build(o, nullptr, file, 0);
  im.resolve(0, nullptr, /*all=*/true);
  im.childIndex.clear();
  im.rootIndex.clear();
  im.rootIndexBuilt = false;
}

void ContentLibrary::prefetchScene(const std::string& name) {
  Impl* im = impl_.get();
  if (im->prefetcher.joinable() || !hasScene(name)) return;
  std::string scene = dir_ + "/scenes/" + name + ".json";
  im->prefetcher = std::thread([im, scene] {
    // The scene's file, then each prefab file it or a prefab read before
    // names (as an instance or as the base of a variant).
    std::vector<std::string> todo = {scene};
    std::set<std::string> seen;
    auto named = [&](const json& v) {
      if (!v.is_string()) return;
      const std::string n = v.get<std::string>();
      std::error_code ec;
      if (validName(n, /*allowSlash=*/true) && fs::exists(im->prefabFile(n), ec)) todo.push_back(im->prefabFile(n));
    };
    std::function<void(const json&, int)> walk = [&](const json& v, int depth) {
      if (depth > ContentLimits::kMaxNesting) return;
      if (v.is_object()) {
        for (const char* key : {"prefab", "variantOf"})
          if (auto it = v.find(key); it != v.end()) named(*it);
        for (const json& e : v) walk(e, depth + 1);
      } else if (v.is_array()) {
        for (const json& e : v) walk(e, depth + 1);
      }
    };
    while (!todo.empty()) {
      std::string path = std::move(todo.back());
      todo.pop_back();
      if (!seen.insert(path).second) continue;
      Impl::Parsed p;
      try {
        p.value = parseFile(path, &p.bytes);
        walk(p.value, 0);
      } catch (...) {
        p.error = std::current_exception();
      }
      im->parsed[path] = std::move(p);
    }
  });
}

SceneObject& ContentLibrary::instantiatePrefab(Engine& engine, const std::string& prefab, Transform* parent) {
  Impl& im = *impl_;
  im.beginBuild(engine);  // one instance counts against the limits of a scene on its own
  const json entry = {{"prefab", prefab}};
  SceneObject& root = im.build(entry, parent, "instance of prefab '" + clipText(prefab) + "'", 0);
  im.resolve(0, nullptr, /*all=*/true);
  return root;
}

void ContentLibrary::applySet(Engine& engine, const std::string& entry) {
  const std::string shown = "--set " + clipText(entry, 200);
  auto colon = entry.find(':');
  auto eq = entry.find('=', colon == std::string::npos ? 0 : colon);
  auto dot = colon == std::string::npos ? std::string::npos : entry.find('.', colon);
  if (colon == std::string::npos || eq == std::string::npos || dot == std::string::npos || dot > eq)
    throw ContentError(shown + ": expected OBJECT/PATH:Component.field=VALUE");
  std::string path = entry.substr(0, colon);
  std::string cls = entry.substr(colon + 1, dot - colon - 1);
  std::string field = entry.substr(dot + 1, eq - dot - 1);
  std::string value = entry.substr(eq + 1);
  SceneObject* o = engine.findByPath(path);
  if (!o) throw ContentError(shown + ": no object '" + clipText(path) + "'");
  Component* c = o->getComponent(cls);
  if (!c) throw ContentError(shown + ": object '" + clipText(path) + "' has no " + clipText(cls));
  const FieldInfo* f = c->type().field(field);
  if (!f) throw ContentError(shown + ": " + clipText(cls) + " has no field '" + clipText(field) + "'");
  // VALUE is JSON when it reads as JSON, else a plain string; nested no
  // deeper than a content file may be.
  json v;
  try {
    v = parseText(value);
  } catch (const ContentError& e) {
    throw ContentError(shown + ": " + e.what());
  } catch (const json::exception&) {
    v = value;
  }
  struct SetContext : LoadContext {
    std::vector<std::pair<std::string, std::function<void(SceneObject*)>>> refs;
    void resolveObject(const std::string& p, std::function<void(SceneObject*)> set) override {
      refs.push_back({p, std::move(set)});
    }
    AudioClip* clip(const std::string& name) override {
      AudioClip* a = AudioClip::find(name);
      if (!a) throw ContentError("unknown sound '" + clipText(name) + "'");
      return a;
    }
  } ctx;
  try {
    f->read(*c, ContentValue(&v), ctx);
    for (auto& [p, set] : ctx.refs) {
      SceneObject* target = engine.findByPath(p);
      if (!target) throw ContentError("no object '" + clipText(p) + "'");
      set(target);
    }
  } catch (const ContentError& e) {
    throw ContentError(shown + ": " + e.what());
  }
}

}  // namespace rr
