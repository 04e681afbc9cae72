/*
 * Eases the rig towards the fighters' midpoint and turns it to the loser, all in the late frame.
 * Nothing moves until the delayed waitAwake sets inWork. After that whatplayer chooses which pair
 * of roots is followed, and the win flags of gamekontrol choose whom to look at.
 */
#include "cameras/cameraFollow.h"

#include "frame/bounds.h"
#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/content/loader.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

void cameraFollow::onCreate() { invoke(names::kWaitAwake, 2.1f); }

void cameraFollow::waitAwake() { inWork = true; }

void cameraFollow::onLateFrame() {
  if (!inWork) return;
  if (whatplayer == 2 && playerRoot1 && playerRoot2) follow(*playerRoot1, *playerRoot2);
  // Red has won, so the loser is Blue in mode 2 and the bot in mode 1; mode 0 gives nullptr, which
  // lookAtTarget ignores.
  if (gamekontrol && gamekontrol->isp1win)
    lookAtTarget(whatplayer == 2 ? playerLookAt2 : whatplayer == 1 ? BotLookAt : nullptr);
  if (gamekontrol && gamekontrol->isp2win) lookAtTarget(playerLookAt1);
  // In mode 1 the slide comes after the look, so the turn is worked out from the position before
  // this frame's move; mode 2 slides first.
  if (whatplayer == 1 && playerRoot1 && botRoot) follow(*playerRoot1, *botRoot);
}

void cameraFollow::follow(const Transform& a, const Transform& b) {
  centerPosx = a.position().x * 0.5f + b.position().x * 0.5f;
  // Roots at x 2 and 6 give a midpoint of 4; with maxX 3 the rig heads for 3.
  allowedPosx = clamp(centerPosx, minX, maxX);
  Vec3 own = transform().position();
  centerPos = Vec3{allowedPosx, own.y, own.z};
  // The clamp stops a long frame from overshooting: rate 5 over 0.3 s would be 1.5 and is held at
  // 1, landing exactly on the target.
  transform().setPosition(lerp(own, centerPos, clamp(lerpFloat * Time::deltaTime(), 0, 1)));
}

void cameraFollow::lookAtTarget(Transform* target) {
  if (target) transform().lookAt(target->position(), Vec3::up());
}

// Jumps without easing and leaves inWork alone, so active following pulls x back towards the
// midpoint.
void cameraFollow::NormalPos() {
  if (normalpos) transform().setPositionAndRotation(normalpos->position(), normalpos->rotation());
}

void cameraFollow::reflect(Reflect<cameraFollow>& r) {
  using T = cameraFollow;
  r.field("gamekontrol", &T::gamekontrol)
      .field("minX", &T::minX)
      .range(-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition)
      .field("maxX", &T::maxX)
      .range(-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition)
      .field("cameraChild", &T::cameraChild)
      .field("lerpFloat", &T::lerpFloat)
      .range(0, GameLimits::kFastestRate)
      .field("standartTransform", &T::standartTransform)
      .range(-ContentLimits::kMaxPosition, ContentLimits::kMaxPosition)
      .field("playerRoot1", &T::playerRoot1)
      .field("playerRoot2", &T::playerRoot2)
      .field("botRoot", &T::botRoot)
      .field("normalpos", &T::normalpos)
      .field("playerLookAt1", &T::playerLookAt1)
      .field("playerLookAt2", &T::playerLookAt2)
      .field("BotLookAt", &T::BotLookAt)
      .field("whatplayer", &T::whatplayer)
      .range(0, 2)
      .method("waitAwake", &T::waitAwake)
      .method("NormalPos", &T::NormalPos);
}

}  // namespace rr
