#include "cameras/ScreenSpot.h"

#include <algorithm>
#include <cmath>

#include "platform/content/loader.h"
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
  if (!rect_ || !(rect_->w > 0) || !(rect_->h > 0) || !(width > 0) || !(height > 0)) return;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float tanY = std::tan(camera->fieldOfViewFor(aspect) * 0.5f * kDeg2Rad), tanX = tanY * aspect;
  // The spot's middle as a direction from the camera (x right, y up, z forward).
  const float nx = (rect_->x + rect_->w * 0.5f) / static_cast<float>(w) * 2 - 1;
  const float ny = 1 - (rect_->y + rect_->h * 0.5f) / static_cast<float>(h) * 2;
  Transform& t = transform();
  t.localPosition = Vec3(nx * tanX * distance, ny * tanY * distance, distance);
  t.localRotation = Quat::identity();
  // The spot's size, as metres at that distance; the screen fits inside.
  const float across = rect_->w / static_cast<float>(w) * 2 * tanX * distance;
  const float up = rect_->h / static_cast<float>(h) * 2 * tanY * distance;
  const float s = std::min(across / width, up / height);
  t.localScale = Vec3(s, s, s);
}

void ScreenSpot::reflect(Reflect<ScreenSpot>& r) {
  r.field("camera", &ScreenSpot::camera)
      .field("spot", &ScreenSpot::spot)
      .field("distance", &ScreenSpot::distance)
      .positive()
      .atMost(ContentLimits::kMaxPosition)
      .field("width", &ScreenSpot::width)
      .positive()
      .atMost(ContentLimits::kMaxPosition)
      .field("height", &ScreenSpot::height)
      .positive()
      .atMost(ContentLimits::kMaxPosition);
}

}  // namespace rr
