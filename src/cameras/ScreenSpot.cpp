#include "cameras/ScreenSpot.h"

#include <cmath>

#include "platform/math/vec.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

namespace rr {

void ScreenSpot::onLateFrame() {
  if (!camera || !spot) return;
  const UiSystem& ui = UiSystem::get();
  const int w = ui.screenWidth(), h = ui.screenHeight();
  // The layout changes only with the window.
  if (w != laidOutW_ || h != laidOutH_) {
    laidOutW_ = w;
    laidOutH_ = h;
    rect_ = ui.screenRect(*spot);
  }
  if (!rect_ || !(rect_->w > 0) || !(width > 0)) return;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float tanY = std::tan(camera->fieldOfViewFor(aspect) * 0.5f * kDeg2Rad), tanX = tanY * aspect;
  // The spot's middle as a direction from the camera (x right, y up, z forward).
  const float nx = (rect_->x + rect_->w * 0.5f) / static_cast<float>(w) * 2 - 1;
  const float ny = 1 - (rect_->y + rect_->h * 0.5f) / static_cast<float>(h) * 2;
  Transform& t = transform();
  t.localPosition = Vec3(nx * tanX * distance, ny * tanY * distance, distance);
  t.localRotation = Quat::identity();
  // The spot's width, as metres at that distance.
  const float s = rect_->w / static_cast<float>(w) * 2 * tanX * distance / width;
  t.localScale = Vec3(s, s, s);
}

void ScreenSpot::reflect(Reflect<ScreenSpot>& r) {
  r.field("camera", &ScreenSpot::camera)
      .field("spot", &ScreenSpot::spot)
      .field("distance", &ScreenSpot::distance)
      .positive()
      .field("width", &ScreenSpot::width)
      .positive();
}

}  // namespace rr
