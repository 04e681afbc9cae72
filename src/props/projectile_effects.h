// What both projectiles do with their designer-made effects: a copy of a
// template carried along by the bullet, and an effect played with every
// particle effect under it.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace rr {

struct Collision;

namespace projectile {

// Seven numbers handed to whatever a bullet strikes; element 2 carries the
// height of the contact (the receiver decides what the others mean).
using DamageRecord = std::array<float, 7>;
inline constexpr size_t kContactHeight = 2;

// A copy of `effect` at the owner's position and rotation, made a child of
// the owner (the flight effect follows its bullet). Null for no template.
SceneObject* copyOnto(SceneObject* effect, SceneObject& owner);
// Plays every particle effect of `effect` and of the objects under it.
void playAll(SceneObject& effect);
// The audio source on `effect`, if any.
void playSound(SceneObject* effect);
// The y of the first contact point; 0 for a contact without points.
float contactHeight(const Collision& c);
// Sends `record` to the struck object's record handlers named `handler`.
void send(SceneObject& struck, std::string_view handler, const DamageRecord& record);

}  // namespace projectile
}  // namespace rr
