// References between objects, resolved by path once the objects they name
// are built: inside a prefab instance, or from the scene's top.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/content/internal/library.h"

namespace rr {

using namespace content;

// The first live child of `t` named `name`, through an index made the
// first time `t` is asked (the objects do not change while references
// resolve), so many references cost no more than their paths.
Transform* ContentLibrary::Impl::child(const Transform* t, std::string_view name) {
  auto [it, fresh] = childIndex.try_emplace(t);
  if (fresh)
    for (Transform* c : t->children())
      if (!c->object().isDestroyed()) it->second.try_emplace(c->object().name, c);
  auto found = it->second.find(name);
  return found == it->second.end() ? nullptr : found->second;
}
Transform* ContentLibrary::Impl::findBelow(const Transform* t, std::string_view path) {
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
SceneObject* ContentLibrary::Impl::findInScene(std::string_view path) {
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

void ContentLibrary::Impl::resolve(size_t first, SceneObject* onlyBase, bool all) {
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

}  // namespace rr
