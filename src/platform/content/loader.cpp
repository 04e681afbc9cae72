#include "platform/content/loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/audio.h"

namespace rr {

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

json parseFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw ContentError(path + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    std::string msg = e.what();
    auto p = msg.find("parse error");
    throw ContentError(path + ": " + (p == std::string::npos ? msg : msg.substr(p)));
  }
}

// nlohmann's own messages start with "[json.exception....] "; the rest is enough.
std::string jsonMessage(const json::exception& e) {
  std::string msg = e.what();
  auto p = msg.find("] ");
  return p == std::string::npos ? msg : msg.substr(p + 2);
}

const char* kindOf(const json& j) { return ContentValue(&j).kindName(); }

// Every key of `j` must be one of `allowed`: a misspelt key is an error, not
// a value that silently keeps its default.
void checkKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) {
      std::string list;
      for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
      throw ContentError(where + ": unknown key \"" + it.key() + "\" (expected one of " + list + ")");
    }
  }
}

std::string needString(const json& j, const char* key) {
  if (!j.is_string())
    throw ContentError(std::string("\"") + key + "\": expected a string, found " + kindOf(j) + " " + j.dump());
  return j.get<std::string>();
}

bool needBool(const json& j, const char* key) {
  if (!j.is_boolean())
    throw ContentError(std::string("\"") + key + "\": expected true or false, found " + kindOf(j) + " " + j.dump());
  return j.get<bool>();
}

Vec3 readVec3(const json& j, const char* what) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw ContentError(std::string("\"") + what + "\": expected [x, y, z], found " + j.dump());
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

Quat readRotation(const json& j) {
  Quat q;
  struct NoRefs : LoadContext {
    void resolveObject(const std::string&, std::function<void(SceneObject*)>) override {}
    AudioClip* clip(const std::string&) override { return nullptr; }
  } none;
  try {
    if (j.is_object()) checkKeys(j, {"euler"}, "a rotation object");
    FieldCodec<Quat>::read(q, ContentValue(&j), none);
  } catch (const ContentError& e) {
    throw ContentError(std::string("\"rotation\": ") + e.what());
  }
  return q;
}

struct PendingRef {
  std::string path;
  SceneObject* base;  // prefab instance root, or null for the scene
  std::function<void(SceneObject*)> set;
  std::string where;                     // "file: object 'x': field 'C.f'"
  const Component* component = nullptr;  // the field the reference fills
  const FieldInfo* field = nullptr;
};

// Object settings an entry or an override may carry.
#define RR_OBJECT_SETTINGS "name", "tag", "layer", "active", "position", "rotation", "scale"

}  // namespace

struct ContentLibrary::Impl : LoadContext {
  const ContentLibrary* lib = nullptr;
  Engine* engine = nullptr;
  std::map<std::string, json> prefabs;
  std::vector<std::string> prefabStack;   // prefabs being built, outermost first
  std::vector<std::string> variantStack;  // prefab variants being read, outermost first
  std::vector<PendingRef> refs;
  SceneObject* base = nullptr;
  std::string where;
  const Component* readingComponent = nullptr;
  const FieldInfo* readingField = nullptr;

  void resolveObject(const std::string& path, std::function<void(SceneObject*)> set) override {
    refs.push_back({path, base, std::move(set), where, readingComponent, readingField});
  }
  AudioClip* clip(const std::string& name) override {
    AudioClip* c = AudioClip::find(name);
    if (!c) throw ContentError("unknown sound '" + name + "'");
    return c;
  }

  std::string prefabFile(const std::string& name) const { return lib->dir() + "/prefabs/" + name + ".json"; }

  const json& prefab(const std::string& name) {
    auto it = prefabs.find(name);
    if (it != prefabs.end()) return it->second;
    std::string path = prefabFile(name);
    if (name.empty() || name.find("..") != std::string::npos || !fs::is_regular_file(path))
      throw ContentError("unknown prefab '" + name + "' (no " + path + ")");
    json j = parseFile(path);
    if (!j.is_object()) throw ContentError(path + ": a prefab holds one object (a JSON object)");
    if (j.contains("variantOf")) j = variant(name, j, path);
    return prefabs[name] = std::move(j);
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
    checkKeys(v, {"variantOf", RR_OBJECT_SETTINGS, "override"}, path);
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
      out = prefab(baseName);
    } catch (const ContentError& e) {
      variantStack.pop_back();
      throw ContentError(path + ": \"variantOf\": " + e.what());
    }
    variantStack.pop_back();
    for (const char* key : {RR_OBJECT_SETTINGS})
      if (v.contains(key)) out[key] = v[key];
    if (!v.contains("override")) return out;
    const json& ov = v["override"];
    if (!ov.is_object()) throw ContentError(path + ": \"override\" must be an object");
    for (auto it = ov.begin(); it != ov.end(); ++it) {
      const std::string at = path + ": override '" + it.key() + "'";
      json* entry = findEntry(out, it.key());
      if (!entry) throw ContentError(at + ": prefab '" + baseName + "' has no object '" + it.key() + "'");
      const json& e = it.value();
      if (!e.is_object()) throw ContentError(at + " must be an object");
      checkKeys(e, {"tag", "layer", "active", "position", "rotation", "scale", "components", "add", "remove"}, at);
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

  static std::string objWhere(const std::string& file, const SceneObject& o) {
    return file + ": object '" + o.path() + "'";
  }

  void applySettings(SceneObject& o, const json& entry, const std::string& file) {
    const char* key = "";
    try {
      if (entry.contains(key = "name")) o.name = needString(entry["name"], key);
      if (entry.contains(key = "tag")) o.tag = needString(entry["tag"], key);
      if (entry.contains(key = "layer")) {
        std::string l = needString(entry["layer"], key);
        int n = engine->layerNumber(l);
        if (n < 0) throw ContentError("\"layer\": unknown layer '" + l + "' (not in build.json \"layers\")");
        o.setLayer(n);
      }
      if (entry.contains(key = "active")) o.setActive(needBool(entry["active"], key));
      if (entry.contains(key = "position")) o.transform().localPosition = readVec3(entry["position"], key);
      if (entry.contains(key = "rotation")) o.transform().localRotation = readRotation(entry["rotation"]);
      if (entry.contains(key = "scale")) o.transform().localScale = readVec3(entry["scale"], key);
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
      std::string at = objWhere(file, o) + ": field '" + c.type().name + "." + it.key() + "'";
      if (!f) throw ContentError(at + ": no such field");
      where = at;
      // A value read again (an instance overriding its prefab) replaces the
      // first: its pending references would point into storage the new read
      // has replaced.
      std::erase_if(refs, [&](const PendingRef& r) { return r.component == &c && r.field == f; });
      readingComponent = &c;
      readingField = f;
      try {
        f->read(c, ContentValue(&it.value()), *this);
      } catch (const ContentError& e) {
        throw ContentError(at + ": " + e.what());
      } catch (const json::exception& e) {
        throw ContentError(at + ": " + jsonMessage(e));
      }
      readingComponent = nullptr;
      readingField = nullptr;
    }
  }

  void addComponents(SceneObject& o, const json& list, const std::string& file) {
    if (!list.is_array()) throw ContentError(objWhere(file, o) + ": \"components\" must be a list");
    for (const json& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw ContentError(objWhere(file, o) + ": a component needs a \"type\" (its class name)");
      std::string type = cj["type"].get<std::string>();
      const TypeInfo* t = Registry::get().find(type);
      if (!t || !t->create) throw ContentError(objWhere(file, o) + ": unknown component class '" + type + "'");
      checkKeys(cj, {"type", "enabled", "fields"}, objWhere(file, o) + ": component " + type);
      Component* c = o.addComponent(t->create());
      if (cj.contains("enabled")) {
        try {
          c->setEnabled(needBool(cj["enabled"], "enabled"));
        } catch (const ContentError& e) {
          throw ContentError(objWhere(file, o) + ": component " + type + ": " + e.what());
        }
      }
      if (cj.contains("fields")) setFields(*c, cj["fields"], o, file);
    }
  }

  SceneObject& build(const json& entry, Transform* parent, const std::string& file) {
    std::string at = parent ? objWhere(file, parent->object()) + ": a child" : file + ": an object";
    if (!entry.is_object()) throw ContentError(at + " must be a JSON object, found " + entry.dump());
    if (entry.contains("prefab")) return buildInstance(entry, parent, file);
    std::string name = "Object";
    if (entry.contains("name")) {
      try {
        name = needString(entry["name"], "name");
      } catch (const ContentError& e) {
        throw ContentError(at + ": " + e.what());
      }
    }
    SceneObject& o = engine->createObject(name, parent);
    checkKeys(entry, {RR_OBJECT_SETTINGS, "components", "children"}, objWhere(file, o));
    applySettings(o, entry, file);
    if (entry.contains("components")) addComponents(o, entry["components"], file);
    if (entry.contains("children")) {
      if (!entry["children"].is_array()) throw ContentError(objWhere(file, o) + ": \"children\" must be a list");
      for (const json& ch : entry["children"]) build(ch, &o.transform(), file);
    }
    return o;
  }

  SceneObject& buildInstance(const json& entry, Transform* parent, const std::string& file) {
    std::string at = parent ? objWhere(file, parent->object()) + ": a child" : file + ": an object";
    std::string name;
    try {
      name = needString(entry["prefab"], "prefab");
    } catch (const ContentError& e) {
      throw ContentError(at + ": " + e.what());
    }
    std::string label = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : name;
    at = file + ": object '" + (parent ? parent->object().path() + "/" : "") + label + "'";
    checkKeys(entry, {"prefab", "override", RR_OBJECT_SETTINGS}, at);
    if (std::find(prefabStack.begin(), prefabStack.end(), name) != prefabStack.end())
      throw ContentError(at + ": prefab '" + name + "' contains itself");
    const json* pp;
    try {
      pp = &prefab(name);
    } catch (const ContentError& e) {
      throw ContentError(at + ": " + e.what());
    }
    const json& p = *pp;
    std::string pfile = prefabFile(name);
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
        throw ContentError(pfile + ": " + e.what());
      }
    }
    SceneObject& root = engine->createObject(rootName, parent);
    base = &root;
    checkKeys(p, {RR_OBJECT_SETTINGS, "components", "children"}, objWhere(pfile, root));
    applySettings(root, p, pfile);
    if (p.contains("components")) addComponents(root, p["components"], pfile);
    if (p.contains("children")) {
      if (!p["children"].is_array()) throw ContentError(objWhere(pfile, root) + ": \"children\" must be a list");
      for (const json& ch : p["children"]) build(ch, &root.transform(), pfile);
    }
    resolve(firstRef, &root);
    base = savedBase;
    prefabStack.pop_back();

    // Overrides by the prefab's own paths, then the instance's root settings.
    if (entry.contains("override")) {
      const json& ov = entry["override"];
      if (!ov.is_object()) throw ContentError(at + ": \"override\" must be an object");
      std::vector<std::pair<SceneObject*, const json*>> targets;
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        Transform* t = root.transform().find(it.key());
        if (!t) throw ContentError(at + ": override of prefab '" + name + "': no object '" + it.key() + "'");
        if (!it.value().is_object()) throw ContentError(at + ": override '" + it.key() + "' must be an object");
        checkKeys(it.value(), {RR_OBJECT_SETTINGS, "components", "add"}, at + ": override '" + it.key() + "'");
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
            if (!c) throw ContentError(objWhere(file, *o) + ": no component '" + it.key() + "' to override");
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

  // Resolves the references queued since `first` whose base is `onlyBase`
  // (all of them when null is passed with onlyBase == nullptr and all == true).
  void resolve(size_t first, SceneObject* onlyBase, bool all = false) {
    std::vector<PendingRef> todo;
    std::vector<PendingRef> keep(refs.begin(), refs.begin() + static_cast<std::ptrdiff_t>(first));
    for (size_t i = first; i < refs.size(); ++i) {
      PendingRef& r = refs[i];
      bool scenePath = !r.path.empty() && r.path.front() == '/';
      if (all || (r.base == onlyBase && !scenePath)) todo.push_back(std::move(r));
      else keep.push_back(std::move(r));
    }
    refs.swap(keep);
    for (auto& r : todo) {
      SceneObject* o = nullptr;
      if (!r.path.empty() && r.path.front() == '/') {
        o = engine->findByPath(r.path);
      } else if (r.base) {
        Transform* t = r.base->transform().find(r.path);
        o = t ? &t->object() : nullptr;
      } else {
        o = engine->findByPath(r.path);
      }
      bool scenePath = !r.path.empty() && r.path.front() == '/';
      if (!o)
        throw ContentError(r.where + ": no object '" + r.path + "'" +
                           (r.base && !scenePath ? " inside the prefab" : " in the scene"));
      try {
        r.set(o);
      } catch (const ContentError& e) {
        throw ContentError(r.where + ": " + e.what());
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
  try {
    if (!j.is_object()) throw ContentError("expected a JSON object");
    checkKeys(j, {"scenes", "layers", "ignoreCollisions", "physics"}, "build settings");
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
      checkKeys(j["physics"], {"gravity"}, "\"physics\"");
      if (j["physics"].contains("gravity")) b.gravity = readVec3(j["physics"]["gravity"], "gravity");
    }
  } catch (const json::exception& e) {
    throw ContentError(file + ": " + jsonMessage(e));
  } catch (const ContentError& e) {
    throw ContentError(file + ": " + e.what());
  }
  if (b.scenes.empty()) throw ContentError(file + ": \"scenes\" is empty");
  for (auto& s : b.scenes)
    if (!hasScene(s)) throw ContentError(file + ": scene '" + s + "' has no file scenes/" + s + ".json");
  for (size_t i = 0; i < b.layers.size(); ++i)
    for (size_t k = 0; k < i; ++k)
      if (b.layers[i] == b.layers[k]) throw ContentError(file + ": layer '" + b.layers[i] + "' is named twice");
  for (auto& [a, c] : b.ignoreCollisions)
    for (auto* l : {&a, &c})
      if (std::find(b.layers.begin(), b.layers.end(), *l) == b.layers.end())
        throw ContentError(file + ": \"ignoreCollisions\" names unknown layer '" + *l + "'");
  return b;
}

bool ContentLibrary::hasScene(const std::string& name) const {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return false;
  return fs::is_regular_file(dir_ + "/scenes/" + name + ".json");
}

void ContentLibrary::loadScene(Engine& engine, const std::string& name) {
  if (!hasScene(name)) throw ContentError("unknown scene '" + name + "' (no " + dir_ + "/scenes/" + name + ".json)");
  std::string file = dir_ + "/scenes/" + name + ".json";
  json j = parseFile(file);
  Impl& im = *impl_;
  im.engine = &engine;
  im.refs.clear();
  im.prefabStack.clear();
  im.base = nullptr;
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    throw ContentError(file + ": a scene needs an \"objects\" list");
  checkKeys(j, {"objects"}, file);
  for (const json& o : j["objects"]) im.build(o, nullptr, file);
  im.resolve(0, nullptr, /*all=*/true);
}

SceneObject& ContentLibrary::instantiatePrefab(Engine& engine, const std::string& prefab, Transform* parent) {
  Impl& im = *impl_;
  im.engine = &engine;
  im.refs.clear();
  im.prefabStack.clear();
  im.base = nullptr;
  const json entry = {{"prefab", prefab}};
  SceneObject& root = im.build(entry, parent, "instance of prefab '" + prefab + "'");
  im.resolve(0, nullptr, /*all=*/true);
  return root;
}

void ContentLibrary::applySet(Engine& engine, const std::string& entry) {
  auto colon = entry.find(':');
  auto eq = entry.find('=', colon == std::string::npos ? 0 : colon);
  auto dot = colon == std::string::npos ? std::string::npos : entry.find('.', colon);
  if (colon == std::string::npos || eq == std::string::npos || dot == std::string::npos || dot > eq)
    throw ContentError("--set " + entry + ": expected OBJECT/PATH:Component.field=VALUE");
  std::string path = entry.substr(0, colon);
  std::string cls = entry.substr(colon + 1, dot - colon - 1);
  std::string field = entry.substr(dot + 1, eq - dot - 1);
  std::string value = entry.substr(eq + 1);
  SceneObject* o = engine.findByPath(path);
  if (!o) throw ContentError("--set " + entry + ": no object '" + path + "'");
  Component* c = o->getComponent(cls);
  if (!c) throw ContentError("--set " + entry + ": object '" + path + "' has no " + cls);
  const FieldInfo* f = c->type().field(field);
  if (!f) throw ContentError("--set " + entry + ": " + cls + " has no field '" + field + "'");
  json v = json::parse(value, nullptr, false);
  if (v.is_discarded()) v = value;
  struct SetContext : LoadContext {
    std::vector<std::pair<std::string, std::function<void(SceneObject*)>>> refs;
    void resolveObject(const std::string& p, std::function<void(SceneObject*)> set) override {
      refs.push_back({p, std::move(set)});
    }
    AudioClip* clip(const std::string& name) override {
      AudioClip* a = AudioClip::find(name);
      if (!a) throw ContentError("unknown sound '" + name + "'");
      return a;
    }
  } ctx;
  try {
    f->read(*c, ContentValue(&v), ctx);
    for (auto& [p, set] : ctx.refs) {
      SceneObject* target = engine.findByPath(p);
      if (!target) throw ContentError("no object '" + p + "'");
      set(target);
    }
  } catch (const ContentError& e) {
    throw ContentError("--set " + entry + ": " + e.what());
  }
}

}  // namespace rr
