// Prefabs: their files read once, variants made from their base, and an
// instance built with its overrides.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/internal/library.h"

namespace rr {

using namespace content;

namespace fs = std::filesystem;

std::string ContentLibrary::Impl::prefabFile(const std::string& name) const {
  return lib->dir() + "/prefabs/" + name + ".json";
}

const ContentLibrary::Impl::Prefab& ContentLibrary::Impl::prefab(const std::string& name) {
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
json ContentLibrary::Impl::variant(const std::string& name, const json& v, const std::string& path) {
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
json* ContentLibrary::Impl::findEntry(json& root, const std::string& path) {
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

SceneObject& ContentLibrary::Impl::buildInstance(const json& entry, Transform* parent, const std::string& file,
                                                 int depth) {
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

}  // namespace rr
