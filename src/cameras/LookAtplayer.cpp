/*
 * Finds the flagged fighters' bodies by name and turns its own object towards those it holds. One
 * lookup routine serves both the start and the later retries. The frame step turns first and looks
 * up afterwards, so a body found in one frame is first looked at in the next.
 */
#include "cameras/LookAtplayer.h"

#include "frame/names.h"
#include "platform/core/engine.h"

namespace rr {

void LookAtplayer::onStart() { findnewtransform(); }

void LookAtplayer::findnewtransform() {
  struct Entry {
    bool flag;
    const char* name;
    // References to the members, so the loop below fills the component's own fields through the
    // table.
    SceneObject*& object;
    Transform*& transform;
  };
  Entry entries[3] = {{player1Bool, names::kBodyP1, player1Object, playerTransform},
                      {player2Bool, names::kBodyP2, player2Object, player2Transform},
                      {Botbool, names::kBodyBot, botObject, botTransform}};
  for (Entry& e : entries) {
    if (!e.flag) continue;
    e.object = Engine::get().find(e.name);
    e.transform = e.object ? &e.object->transform() : nullptr;
    // A missing body also ends the pass for the entries after it: while Red is flagged but absent,
    // a flagged Blue or bot is not looked up.
    if (!e.object) return;  // retried next frame
  }
}

void LookAtplayer::onFrame() {
  const std::pair<bool, Transform*> looks[3] = {
      {player1Bool, playerTransform}, {player2Bool, player2Transform}, {Botbool, botTransform}};
  for (const auto& [flag, t] : looks)
    if (t && flag) transform().lookAt(t->position());
  // Every empty transform asks again (a clear flag keeps its transform empty).
  if (!playerTransform) findnewtransform();
  if (!player2Transform) findnewtransform();
  // With only player1Bool set and Red found, the other two checks still run a lookup each, and
  // both find Red afresh.
  if (!botTransform) findnewtransform();
}

void LookAtplayer::reflect(Reflect<LookAtplayer>& r) {
  using T = LookAtplayer;
  r.field("player1Object", &T::player1Object)
      .field("player2Object", &T::player2Object)
      .field("botObject", &T::botObject)
      .field("playerTransform", &T::playerTransform)
      .field("player2Transform", &T::player2Transform)
      .field("botTransform", &T::botTransform)
      .field("player1Bool", &T::player1Bool)
      .field("player2Bool", &T::player2Bool)
      .field("Botbool", &T::Botbool)
      .method("findnewtransform", &T::findnewtransform);
}

}  // namespace rr
