#include "platform/content/loader.h"

#include <filesystem>
#include <fstream>
#include <functional>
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
  std::string where;  // "file: object 'x': field 'C.f'"
};

}  // namespace

struct ContentLibrary::Impl : LoadContext {
  const ContentLibrary* lib = nullptr;
  Engine* engine = nullptr;
  std::map<std::string, json> prefabs;
  std::vector<PendingRef> refs;
  SceneObject* base = nullptr;
  std::string where;

  void resolveObject(const std::string& path, std::function<void(SceneObject*)> set) override {
    refs.push_back({path, base, std::move(set), where});
  }
  AudioClip* clip(const std::string& name) override {
    AudioClip* c = AudioClip::find(name);
    if (!c) throw ContentError("unknown sound '" + name + "'");
    return c;
  }

  const json& prefab(const std::string& name) {
    auto it = prefabs.find(name);
    if (it != prefabs.end()) return it->second;
    std::string path = lib->dir() + "/prefabs/" + name + ".json";
    if (!fs::exists(path)) throw ContentError("unknown prefab '" + name + "' (no " + path + ")");
    return prefabs[name] = parseFile(path);
  }

  static std::string objWhere(const std::string& file, const SceneObject& o) {
    return file + ": object '" + o.path() + "'";
  }

  void applySettings(SceneObject& o, const json& spec, const std::string& file) {
    try {
      if (spec.contains("name")) o.name = spec["name"].get<std::string>();
      if (spec.contains("tag")) o.tag = spec["tag"].get<std::string>();
      if (spec.contains("layer")) {
        std::string l = spec["layer"].get<std::string>();
        int n = engine->layerNumber(l);
        if (n < 0) throw ContentError("unknown layer '" + l + "'");
        o.setLayer(n);
      }
      if (spec.contains("active")) o.setActive(spec["active"].get<bool>());
      if (spec.contains("position")) o.transform().localPosition = readVec3(spec["position"], "position");
      if (spec.contains("rotation")) o.transform().localRotation = readRotation(spec["rotation"]);
      if (spec.contains("scale")) o.transform().localScale = readVec3(spec["scale"], "scale");
    } catch (const json::exception& e) {
      throw ContentError(objWhere(file, o) + ": " + e.what());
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
      try {
        f->read(c, ContentValue(&it.value()), *this);
      } catch (const ContentError& e) {
        throw ContentError(at + ": " + e.what());
      }
    }
  }

  void addComponents(SceneObject& o, const json& list, const std::string& file) {
    if (!list.is_array()) throw ContentError(objWhere(file, o) + ": \"components\" must be a list");
    for (const json& cj : list) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw ContentError(objWhere(file, o) + ": a component needs a \"type\"");
      std::string type = cj["type"].get<std::string>();
      const TypeInfo* t = Registry::get().find(type);
      if (!t) throw ContentError(objWhere(file, o) + ": unknown component class '" + type + "'");
      Component* c = o.addComponent(t->create());
      if (cj.contains("enabled")) c->setEnabled(cj["enabled"].get<bool>());
      if (cj.contains("fields")) setFields(*c, cj["fields"], o, file);
    }
  }

  SceneObject& build(const json& spec, Transform* parent, const std::string& file) {
    if (!spec.is_object()) throw ContentError(file + ": an object entry must be a JSON object");
    if (spec.contains("prefab")) return buildInstance(spec, parent, file);
    std::string name = spec.value("name", std::string("Object"));
    SceneObject& o = engine->createObject(name, parent);
    applySettings(o, spec, file);
    if (spec.contains("components")) addComponents(o, spec["components"], file);
    if (spec.contains("children")) {
      if (!spec["children"].is_array()) throw ContentError(objWhere(file, o) + ": \"children\" must be a list");
      for (const json& ch : spec["children"]) build(ch, &o.transform(), file);
    }
    return o;
  }

  SceneObject& buildInstance(const json& spec, Transform* parent, const std::string& file) {
    std::string name = spec["prefab"].get<std::string>();
    const json& p = prefab(name);
    std::string pfile = lib->dir() + "/prefabs/" + name + ".json";
    SceneObject* savedBase = base;
    // Build the prefab's tree with its references relative to the new root.
    SceneObject* root = nullptr;
    {
      // The root must exist before its own fields queue references to it.
      std::string rootName = p.value("name", name);
      SceneObject& r = engine->createObject(rootName, parent);
      root = &r;
      base = root;
      applySettings(r, p, pfile);
      if (p.contains("components")) addComponents(r, p["components"], pfile);
      if (p.contains("children"))
        for (const json& ch : p["children"]) build(ch, &r.transform(), pfile);
    }
    // Overrides by the prefab's own paths, then the instance's root settings.
    if (spec.contains("override")) {
      const json& ov = spec["override"];
      if (!ov.is_object()) throw ContentError(file + ": \"override\" must be an object");
      std::vector<std::pair<SceneObject*, const json*>> targets;
      for (auto it = ov.begin(); it != ov.end(); ++it) {
        Transform* t = root->transform().find(it.key());
        if (!t)
          throw ContentError(file + ": override of prefab '" + name + "': no object '" + it.key() + "'");
        targets.push_back({&t->object(), &it.value()});
      }
      base = savedBase;  // override values are written in the scene's terms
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
    base = savedBase;
    applySettings(*root, spec, file);
    return *root;
  }

  void resolveAll() {
    std::vector<PendingRef> todo;
    todo.swap(refs);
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
      if (!o) throw ContentError(r.where + ": no object '" + r.path + "'");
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
    for (auto& s : j.at("scenes")) b.scenes.push_back(s.get<std::string>());
    for (auto& l : j.at("layers")) b.layers.push_back(l.get<std::string>());
    if (j.contains("ignoreCollisions"))
      for (auto& p : j["ignoreCollisions"]) {
        if (!p.is_array() || p.size() != 2) throw ContentError("\"ignoreCollisions\": pairs of layer names");
        b.ignoreCollisions.push_back({p[0].get<std::string>(), p[1].get<std::string>()});
      }
    if (j.contains("physics") && j["physics"].contains("gravity"))
      b.gravity = readVec3(j["physics"]["gravity"], "gravity");
  } catch (const json::exception& e) {
    throw ContentError(file + ": " + e.what());
  } catch (const ContentError& e) {
    throw ContentError(file + ": " + e.what());
  }
  if (b.scenes.empty()) throw ContentError(file + ": \"scenes\" is empty");
  for (auto& s : b.scenes)
    if (!hasScene(s)) throw ContentError(file + ": scene '" + s + "' has no file scenes/" + s + ".json");
  for (auto& [a, c] : b.ignoreCollisions)
    for (auto* l : {&a, &c})
      if (std::find(b.layers.begin(), b.layers.end(), *l) == b.layers.end())
        throw ContentError(file + ": \"ignoreCollisions\" names unknown layer '" + *l + "'");
  return b;
}

bool ContentLibrary::hasScene(const std::string& name) const {
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return false;
  return fs::exists(dir_ + "/scenes/" + name + ".json");
}

void ContentLibrary::loadScene(Engine& engine, const std::string& name) {
  if (!hasScene(name)) throw ContentError("unknown scene '" + name + "' (no " + dir_ + "/scenes/" + name + ".json)");
  std::string file = dir_ + "/scenes/" + name + ".json";
  json j = parseFile(file);
  Impl& im = *impl_;
  im.engine = &engine;
  im.refs.clear();
  im.base = nullptr;
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
    throw ContentError(file + ": a scene needs an \"objects\" list");
  for (const json& o : j["objects"]) im.build(o, nullptr, file);
  im.resolveAll();
}

void ContentLibrary::applySet(Engine& engine, const std::string& spec) {
  auto colon = spec.find(':');
  auto eq = spec.find('=', colon == std::string::npos ? 0 : colon);
  auto dot = colon == std::string::npos ? std::string::npos : spec.find('.', colon);
  if (colon == std::string::npos || eq == std::string::npos || dot == std::string::npos || dot > eq)
    throw ContentError("--set " + spec + ": expected OBJECT/PATH:Component.field=VALUE");
  std::string path = spec.substr(0, colon);
  std::string cls = spec.substr(colon + 1, dot - colon - 1);
  std::string field = spec.substr(dot + 1, eq - dot - 1);
  std::string value = spec.substr(eq + 1);
  SceneObject* o = engine.findByPath(path);
  if (!o) throw ContentError("--set " + spec + ": no object '" + path + "'");
  Component* c = o->getComponent(cls);
  if (!c) throw ContentError("--set " + spec + ": object '" + path + "' has no " + cls);
  const FieldInfo* f = c->type().field(field);
  if (!f) throw ContentError("--set " + spec + ": " + cls + " has no field '" + field + "'");
  json v = json::parse(value, nullptr, false);
  if (v.is_discarded()) v = value;
  struct SetContext : LoadContext {
    Engine* engine;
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
  ctx.engine = &engine;
  try {
    f->read(*c, ContentValue(&v), ctx);
    for (auto& [p, set] : ctx.refs) {
      SceneObject* target = engine.findByPath(p);
      if (!target) throw ContentError("no object '" + p + "'");
      set(target);
    }
  } catch (const ContentError& e) {
    throw ContentError("--set " + spec + ": " + e.what());
  }
}

}  // namespace rr
