// The intro scene, first of the build order: its play button wipes what is
// left of an earlier match from the stored preferences, and the game speed
// (every one of the player's settings stays), shows four panels 0.4 s apart
// with a sound each, plays the logo sound and 3.1 s later loads the main
// menu (build position 1).
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class introscript : public Component {
 public:
  AudioSource* panelsound = nullptr;  // played as each panel shows
  AudioSource* logosound = nullptr;
  SceneObject* p1 = nullptr;  // the four panels, in order
  SceneObject* p2 = nullptr;
  SceneObject* p3 = nullptr;
  SceneObject* p4 = nullptr;
  SceneObject* playbut = nullptr;  // hidden once pressed

  // The play button's action.
  void playbuttob();
  // Loads the scene named "mainmenu" (for a control or an animation).
  void beklesahne();

  static void reflect(Reflect<introscript>& r);

 private:
  Sequence logobekle();
};

}  // namespace rr
