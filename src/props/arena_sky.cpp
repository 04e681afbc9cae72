/*
 * Swaps the cameras' background and ground colours while enabled, recording each camera's pair
 * before overwriting it and writing the pairs back on disable.
 */
#include "props/arena_sky.h"

#include "frame/bounds.h"
#include "platform/core/engine.h"

namespace rr {

void arenaSky::onEnable() {
  saved_.clear();
  for (Camera* c : Engine::get().findComponents<Camera>(true)) {
    // Keeps the id, not the pointer, so a camera destroyed meanwhile is not reached through a
    // dangling pointer.
    saved_.push_back({c->id(), c->background, c->ground});
    c->background = color;
    c->ground = ground;
  }
}

void arenaSky::onDisable() {
  // A camera removed meanwhile (a scene that unloads) is left alone.
  for (const Saved& s : saved_)
    if (auto* c = dynamic_cast<Camera*>(Engine::get().componentById(s.camera))) {
      c->background = s.background;
      c->ground = s.ground;
    }
  saved_.clear();
}

void arenaSky::reflect(Reflect<arenaSky>& r) {
  r.field("color", &arenaSky::color)
      .check(isUnitColour, kUnitColour)
      .field("ground", &arenaSky::ground)
      .check(isUnitColour, kUnitColour);
}

}  // namespace rr
