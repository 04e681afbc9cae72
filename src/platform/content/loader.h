// Loads the build order, scenes and prefabs of the content folder into the
// engine. A bad file throws ContentError naming the file, the object and the
// field; nothing is silently defaulted.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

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
