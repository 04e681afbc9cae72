/*
 * Splits choosing a view from showing it: a timed sequence writes blueoredint, and onFrame applies
 * that view to thiscam every frame, so a close-up keeps tracking a moving head.
 */
#include "cameras/otherCamFollow.h"

#include "frame/bounds.h"
#include "platform/math/mathf.h"
#include "platform/render/components.h"

namespace rr {

namespace {
constexpr float kCloseUpFov = 8;
constexpr float kWideFov = 25;
constexpr float kViewSeconds = 5;
}  // namespace

void otherCamFollow::onStart() { startSequence(baslatakip()); }

Sequence otherCamFollow::baslatakip() {
  // The upper bound is excluded, so the pick is 0, 1 or 2.
  blueoredint = random().range(0, 3);
  co_await seconds(kViewSeconds);
  // Each run ends by starting its successor, which keeps the picks coming without a loop.
  startSequence(baslatakip());
}

void otherCamFollow::onFrame() {
  if (!thiscam) return;
  Transform& t = thiscam->transform();
  if (blueoredint == 1) {
    thiscam->fieldOfView = kCloseUpFov;
    // With no head set, the zoom still applies but the previous rotation stays.
    if (RedHead) t.lookAt(RedHead->position());
  } else if (blueoredint == 2) {
    thiscam->fieldOfView = kCloseUpFov;
    if (BlueHead) t.lookAt(BlueHead->position());
  } else if (blueoredint == 0) {
    if (thispos) t.setRotation(thispos->rotation());
    thiscam->fieldOfView = kWideFov;
  }
}

void otherCamFollow::reflect(Reflect<otherCamFollow>& r) {
  using T = otherCamFollow;
  r.field("BlueHead", &T::BlueHead)
      .field("RedHead", &T::RedHead)
      .field("thispos", &T::thispos)
      .field("lerpfloat", &T::lerpfloat)
      .range(0, GameLimits::kFastestRate)
      .field("blueoredint", &T::blueoredint)
      .range(0, 2)
      .field("thiscam", &T::thiscam);
}

}  // namespace rr
