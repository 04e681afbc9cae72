// Keeps the arena's big screen where the HUD leaves room for it: the object
// this sits on (the screen, a child of the fight camera's object) is placed
// `distance` metres in front of the camera and sized so that, drawn through
// the camera at the window's shape and the camera's field of view of this
// frame, it fits the UI rectangle `spot` (as large as it can, in its middle). The spot is an empty rectangle
// of the HUD laid out clear of the panels, the banners and the countdown
// (in landscape and portrait), so the screen never sits behind them, at any
// zoom and any window; far enough back, the fighters pass in front of it.
#pragma once

#include <optional>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/drawlist.h"

namespace rr {

class Camera;

class ScreenSpot : public Component {
 public:
  Camera* camera = nullptr;     // the fight camera; its object is the screen's parent
  SceneObject* spot = nullptr;  // the HUD's rectangle for the screen
  float distance = 19;          // metres in front of the camera
  float width = 2.9f;           // the screen's size at scale 1, metres
  float height = 1.75f;

  void onLateFrame() override;
  static void reflect(Reflect<ScreenSpot>& r);

 private:
  int laidOutW_ = 0, laidOutH_ = 0;  // the window size the spot's rectangle is for
  std::optional<UiRect> rect_;
};

}  // namespace rr
