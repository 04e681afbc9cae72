// Shows the fight's on-screen buttons while the player plays by touch or
// with the mouse, and fades them out once the player uses keys or a pad
// (back at the next touch or click), as phone and desktop games do. Every
// UiGroup under `buttons` (one on each walk and punch button) fades: the
// buttons stay where they are and still take a press, so the touch that
// brings them back presses the button under it too, and a finger holding a
// button while the other player types keeps it held. The key hints beside
// them stay. What the player used last is the input layer's (it lasts from
// scene to scene: a player who tapped through the menus sees the buttons in
// the first fight).
#pragma once

#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class UiGroup;

class OnScreenButtons : public Component {
 public:
  SceneObject* buttons = nullptr;  // the HUD's buttons (hidden groups too)
  float fadeSeconds = 0.2f;        // real seconds from shown to gone and back

  void onStart() override;
  void onFrame() override;
  // Whether the buttons are meant to show now (touch or mouse last).
  static bool wanted();
  static void reflect(Reflect<OnScreenButtons>& r);

 private:
  std::vector<UiGroup*> groups_;
  float alpha_ = 0;
  void apply();
};

}  // namespace rr
