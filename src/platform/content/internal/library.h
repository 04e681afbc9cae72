// The loader's state while it builds a scene or a prefab instance: the
// prefabs read so far, files parsed beside the start, references waiting to
// be resolved, the scene's budget. Internal to the loader; its parts are
// defined in loader.cpp (files and scenes), objects.cpp (an object tree),
// fields.cpp (components and their fields), prefabs.cpp (prefabs and
// variants) and references.cpp (references by path).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/content/internal/parse.h"
#include "platform/content/loader.h"

namespace rr {

namespace content {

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

}  // namespace content

// Object settings an entry or an override may carry.
#define RR_OBJECT_SETTINGS "name", "tag", "layer", "active", "position", "rotation", "scale"

struct ContentLibrary::Impl : LoadContext {
  using json = content::json;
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
  void beginBuild(Engine& e);
  // The file's value: parsed beside the start, or read now.
  json parse(const std::string& path, size_t* size);
  std::vector<std::string> prefabStack;   // prefabs being built, outermost first
  std::vector<std::string> variantStack;  // prefab variants being read, outermost first
  std::vector<content::PendingRef> refs;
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

  void resolveObject(const std::string& path, std::function<void(SceneObject*)> set) override;
  AudioClip* clip(const std::string& name) override;

  // Prefabs and their variants (prefabs.cpp).
  std::string prefabFile(const std::string& name) const;
  const Prefab& prefab(const std::string& name);
  json variant(const std::string& name, const json& v, const std::string& path);
  static json* findEntry(json& root, const std::string& path);
  SceneObject& buildInstance(const json& entry, Transform* parent, const std::string& file, int depth);

  // An object tree (objects.cpp).
  void spend(size_t newObjects, size_t newComponents, size_t newBytes);
  SceneObject& newObject(std::string name, Transform* parent);
  void applySettings(SceneObject& o, const json& entry, const std::string& file);
  void checkDepth(int depth, Transform* parent, const std::string& file);
  void buildChildren(const json& entry, SceneObject& o, const std::string& file, int depth);
  SceneObject& build(const json& entry, Transform* parent, const std::string& file, int depth);

  // Components and their fields (fields.cpp).
  void setFields(Component& c, const json& fields, SceneObject& o, const std::string& file);
  void addComponents(SceneObject& o, const json& list, const std::string& file);

  // References by path (references.cpp).
  Transform* child(const Transform* t, std::string_view name);
  Transform* findBelow(const Transform* t, std::string_view path);
  SceneObject* findInScene(std::string_view path);
  // Resolves the references queued since `first`: those of the prefab
  // instance `onlyBase` (its own relative paths), or all of them.
  void resolve(size_t first, SceneObject* onlyBase, bool all = false);
};

}  // namespace rr
