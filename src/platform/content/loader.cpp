// The content library: the build order, scenes loaded and prefetched, one
// prefab instance for code. The parts of a build are in objects.cpp,
// fields.cpp, prefabs.cpp and references.cpp.
#include "platform/content/loader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/content/internal/library.h"
#include "platform/physics/physics.h"

namespace rr {

using namespace content;

namespace fs = std::filesystem;

// A scene or a prefab instance starts building: no references, reads or
// prefabs left from the last one, and the scene's budget spent afresh.
void ContentLibrary::Impl::beginBuild(Engine& e) {
  engine = &e;
  refs.clear();
  lastRead.clear();
  prefabStack.clear();
  base = nullptr;
  objects = components = 0;
  bytes = 0;
}

// The file's value: parsed beside the start, or read now.
json ContentLibrary::Impl::parse(const std::string& path, size_t* size) {
  if (prefetcher.joinable()) prefetcher.join();
  auto it = parsed.find(path);
  if (it == parsed.end()) return parseFile(path, size);
  Parsed p = std::move(it->second);
  parsed.erase(it);
  if (p.error) std::rethrow_exception(p.error);
  if (size) *size = p.bytes;
  return std::move(p.value);
}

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
      const FieldLimits gravity{-PhysicsLimits::kMaxGravity, PhysicsLimits::kMaxGravity, false};
      if (j["physics"].contains("gravity")) b.gravity = readVec3(j["physics"]["gravity"], "gravity", gravity);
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
#ifdef RR_NO_THREADS
  return;  // no thread to read it on beside the start: the load reads it
#endif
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

}  // namespace rr
