// The camera of the arena's screen: every 5 s of game time it picks one of
// three views at random (the same may come again): 0 the wide view (the
// rotation of `thispos`, field of view 25), 1 a close-up of Red's head, 2 of
// Blue's head (field of view 8, turned to the head). Its position never moves.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class Camera;

class otherCamFollow : public Component {
 public:
  Transform* BlueHead = nullptr;
  Transform* RedHead = nullptr;
  Transform* thispos = nullptr;  // its rotation is the wide view
  float lerpfloat = 0;           // declared for content; not used
  int blueoredint = 0;           // 0 wide, 1 Red's head, 2 Blue's head
  Camera* thiscam = nullptr;

  void onStart() override;
  void onFrame() override;

  static void reflect(Reflect<otherCamFollow>& r);

 private:
  Sequence baslatakip();
};

}  // namespace rr
