// The retained UI: widgets are components on scene objects under a Canvas.
// The UI system routes pointers (the mouse and every touch finger, each with
// its own id) to the widget under them and builds the frame's 2D draw list.
// Hidden objects take no pointer events and draw nothing.
#pragma once

#include "platform/ui/drawlist.h"

namespace rr {

struct PointerEvent {
  int pointerId = 0;  // mouse = 0, touch fingers from 1
  float x = 0, y = 0;  // window pixels, origin top-left
};

// Mixin for components that react to pointers on their object's widget.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}
};

class UiSystem {
 public:
  static UiSystem& get();
  void setScreenSize(int width, int height);
  int screenWidth() const;
  int screenHeight() const;

  // Pointer input, queued by the window (or a test) and delivered in the
  // frame's pointer-event step, in arrival order.
  void pointerDown(int pointerId, float x, float y);
  void pointerMove(int pointerId, float x, float y);
  void pointerUp(int pointerId, float x, float y);
  // Delivers the queued pointer events now (the engine's pointer step).
  void deliverPointerEvents();

  void buildDrawList(UiDrawList& out);
  void reset();
};

}  // namespace rr
