// Loads the build order, scenes and prefabs of the content folder into the
// engine. A bad file throws ContentError naming the file, the object and the
// field; nothing is silently defaulted. What a file may ask for is bounded
// (ContentLimits), so a damaged or hostile file ends in one clear error, never
// in a crash, a hang or memory without end.
#pragma once

#include <cstddef>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

// The bounds of content, each far above what the game's own content uses
// (noted beside each) and far below what would hurt.
struct ContentLimits {
  // Bytes of one file (the largest, the fight HUD, is 60 KB).
  static constexpr size_t kMaxFileBytes = 8 << 20;
  // Nesting of JSON values in a file or a --set value (content: 13).
  static constexpr int kMaxNesting = 64;
  // Objects inside objects, prefab instances included (content: 7). The
  // build and every walk over the tree recurse this deep at most.
  static constexpr int kMaxObjectDepth = 32;
  // Objects and components one scene builds, prefab instances included
  // (a fight scene: about 550 objects, 800 components).
  static constexpr size_t kMaxObjects = 20000;
  static constexpr size_t kMaxComponents = 100000;
  // The scene file plus each prefab instance's file size, added up: a
  // prefab instanced many times over counts every time (a fight scene:
  // about 200 KB), so a small file cannot build without end.
  static constexpr size_t kMaxBuiltBytes = 64 << 20;
  // Collision layers: the physics keeps them in 64-bit masks.
  static constexpr size_t kMaxLayers = 64;
  // Metres from the parent, each axis of an object's "position" (content:
  // 20 m at most). The world's numbers are single floats: at 10 km they
  // still tell millimetres apart, far beyond it contacts shake, and past
  // 1e19 a distance squared is no float.
  static constexpr float kMaxPosition = 1e4f;
  // An object's "scale" (content: 1.18 at most): a fighter scaled by 100
  // already overlaps the ring and is thrown, and its shapes grow past the
  // physics' largest sizes beyond a thousand.
  static constexpr float kMaxScale = 1e3f;
};

struct BuildSettings {
  std::vector<std::string> scenes;
  std::vector<std::string> layers;
  std::vector<std::pair<std::string, std::string>> ignoreCollisions;
  Vec3 gravity{0, -9.81f, 0};
};

class ContentLibrary {
 public:
  explicit ContentLibrary(std::string dir);
  ~ContentLibrary();
  const std::string& dir() const { return dir_; }

  BuildSettings loadBuild() const;
  bool hasScene(const std::string& name) const;
  // Creates the scene's objects (not yet live) with their fields set and
  // references resolved.
  void loadScene(Engine& engine, const std::string& name);
  // Starts reading and parsing the scene's file and the prefab files it
  // needs on a thread of their own (while the window opens), so that the
  // next loadScene finds them parsed; errors in them are reported by that
  // load as if it had read them itself. A build without threads (the
  // browser's) does nothing here: the load reads the files.
  void prefetchScene(const std::string& name);
  // OBJECT/PATH:Component.field=VALUE on the loaded objects.
  static void applySet(Engine& engine, const std::string& setting);
  // Creates one instance of a prefab (not yet live, like a scene's objects)
  // as a root object or under `parent`; its references are resolved inside
  // the instance, or from the scene's top for paths that start with '/'.
  SceneObject& instantiatePrefab(Engine& engine, const std::string& prefab, Transform* parent = nullptr);

 private:
  struct Impl;
  std::string dir_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
