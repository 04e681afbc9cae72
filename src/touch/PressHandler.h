// A control that reacts at the moment it is pressed: pointer-down on its
// widget invokes the callbacks bound to OnPress. Release, click and drag do
// nothing.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui.h"

namespace rr {

class PressHandler : public Component, public PointerHandler {
 public:
  // A plain list of callbacks bound in content (and any added by code).
  class ButtonPressEvent : public UiEvent {};

  ButtonPressEvent OnPress;  // every handler starts with its own empty list

  void onPointerDown(const PointerEvent&) override { OnPress.invoke(); }
  static void reflect(Reflect<PressHandler>& r);
};

// Copies of a press handler call into their own copied tree.
template <>
struct IsReference<PressHandler::ButtonPressEvent> : std::true_type {};

}  // namespace rr
