// Building an object tree from a scene's or a prefab's entries: each
// object's settings and children, its depth, and the scene's budget.
#include <string>

#include "platform/content/internal/library.h"

namespace rr {

using namespace content;

// Each object, component and prefab instance counts against the scene's
// limits, so a small file cannot build without end.
void ContentLibrary::Impl::spend(size_t newObjects, size_t newComponents, size_t newBytes) {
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

SceneObject& ContentLibrary::Impl::newObject(std::string name, Transform* parent) {
  spend(1, 0, 0);
  return engine->createObject(std::move(name), parent);
}

namespace {
const FieldLimits kPositions{-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition, false};
const FieldLimits kScales{0, ContentLimits::kMaxScale, true};
}  // namespace

void ContentLibrary::Impl::applySettings(SceneObject& o, const json& entry, const std::string& file) {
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
    if (entry.contains(key = "position")) o.transform().localPosition = readVec3(entry["position"], key, kPositions);
    if (entry.contains(key = "rotation")) o.transform().localRotation = readRotation(entry["rotation"]);
    // A scale of zero squashes the object and everything under it to
    // nothing (and its physics shapes with it); a negative one turns it
    // inside out.
    if (entry.contains(key = "scale")) o.transform().localScale = readVec3(entry["scale"], key, kScales);
  } catch (const json::exception& e) {
    throw ContentError(objWhere(file, o) + ": \"" + key + "\": " + jsonMessage(e));
  } catch (const ContentError& e) {
    throw ContentError(objWhere(file, o) + ": " + e.what());
  }
}

// `depth` counts the objects above this one, prefab instances included;
// it bounds the recursion of the build (and of everything that walks the
// tree later).
void ContentLibrary::Impl::checkDepth(int depth, Transform* parent, const std::string& file) {
  if (depth < ContentLimits::kMaxObjectDepth) return;
  throw ContentError((parent ? objWhere(file, parent->object()) : clipText(file, 300)) +
                     ": objects nested deeper than " + std::to_string(ContentLimits::kMaxObjectDepth) + " levels");
}

void ContentLibrary::Impl::buildChildren(const json& entry, SceneObject& o, const std::string& file, int depth) {
  if (!entry.contains("children")) return;
  const json& children = entry["children"];
  if (!children.is_array()) throw ContentError(objWhere(file, o) + ": \"children\" must be a list");
  if (!children.empty()) checkDepth(depth + 1, &o.transform(), file);
  for (const json& ch : children) build(ch, &o.transform(), file, depth + 1);
}

SceneObject& ContentLibrary::Impl::build(const json& entry, Transform* parent, const std::string& file, int depth) {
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

}  // namespace rr
