// Feedback for any control: it grows while hovered, shrinks while pressed and
// plays a click when released. Only the x and y of the local scale change.
//   rest (resetvector) --enter--> ×1.05 of the current size
//   down: rest ×0.95      up: rest ×1.05, then clickoffsound plays
//   exit: back to rest
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"
#include "platform/ui/ui.h"

namespace rr {

class hoverbutton : public Component, public PointerHandler {
 public:
  AudioSource* clickonsound = nullptr;  // declared for content; nothing plays it
  AudioSource* clickoffsound = nullptr;
  Vec3 resetvector;  // resting local scale, taken at the first frame

  void onStart() override;
  void onPointerEnter(const PointerEvent&) override;
  void onPointerExit(const PointerEvent&) override;
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  static void reflect(Reflect<hoverbutton>& r);

 private:
  void scaleXY(float f);
  void toRest();
};

}  // namespace rr
