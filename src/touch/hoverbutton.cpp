/*
 * Answers pointer events by multiplying the control's x and y scale or by copying back the rest
 * scale that onStart records.
 */
#include "touch/hoverbutton.h"

#include "platform/content/loader.h"

namespace rr {

namespace {
constexpr float kGrow = 1.05f;
constexpr float kShrink = 0.95f;
}  // namespace

// Replaces any value content gave the field.
void hoverbutton::onStart() { resetvector = transform().localScale; }

void hoverbutton::scaleXY(float f) {
  Vec3& s = transform().localScale;
  s.x *= f;
  s.y *= f;
}

void hoverbutton::toRest() {
  Vec3& s = transform().localScale;
  s.x = resetvector.x;
  s.y = resetvector.y;
}

// Enter grows the current size, so two enters without an exit give 1.05².
void hoverbutton::onPointerEnter(const PointerEvent&) { scaleXY(kGrow); }

void hoverbutton::onPointerExit(const PointerEvent&) { toRest(); }

void hoverbutton::onPointerDown(const PointerEvent&) {
  // Without this the factors would pile up: a hovered control would press to 1.05 × 0.95 = 0.9975
  // instead of 0.95.
  toRest();
  scaleXY(kShrink);
}

void hoverbutton::onPointerUp(const PointerEvent&) {
  toRest();
  // The control stays grown until the exit event.
  scaleXY(kGrow);
  if (clickoffsound) clickoffsound->play();
}

void hoverbutton::reflect(Reflect<hoverbutton>& r) {
  r.field("clickonsound", &hoverbutton::clickonsound)
      .field("clickoffsound", &hoverbutton::clickoffsound)
      .field("resetvector", &hoverbutton::resetvector)
      .positive()
      .atMost(ContentLimits::kMaxScale);
}

}  // namespace rr
