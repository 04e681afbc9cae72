// The fight camera rig: side-on, it slides along x to keep the midpoint of
// the two fighters in view, within `minX`..`maxX`, and turns towards the
// knocked-out fighter once a fight is decided. It waits 2.1 s after it is
// created (the fighters start at 2 s). The match controller sets the mode
// and the roots, and zooms the rig's camera by its field of view.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

class MatchState;

class cameraFollow : public Component {
 public:
  MatchState* gamekontrol = nullptr;  // read for isp1win / isp2win
  float minX = 0, maxX = 0;           // limits of the rig's x
  Transform* cameraChild = nullptr;   // declared for content; not used
  float lerpFloat = 0;                // follow rate per second
  Vec3 standartTransform;             // declared for content; not used
  Transform* playerRoot1 = nullptr;   // set by the match controller
  Transform* playerRoot2 = nullptr;
  Transform* botRoot = nullptr;
  Transform* normalpos = nullptr;      // rest pose for NormalPos
  Transform* playerLookAt1 = nullptr;  // looked at when Red (resp. Blue, the bot) is down
  Transform* playerLookAt2 = nullptr;
  Transform* BotLookAt = nullptr;
  Vec3 centerPos;         // target position of the current frame
  float centerPosx = 0;   // unclamped midpoint x
  float allowedPosx = 0;  // midpoint x within minX..maxX
  int whatplayer = 0;     // match mode, 0 until the match controller sets it
  bool inWork = false;    // following is on

  void onCreate() override;
  void onLateFrame() override;
  void waitAwake();  // called by name 2.1 s after creation
  void NormalPos();  // for a scene control or an animation event

  static void reflect(Reflect<cameraFollow>& r);

 private:
  void follow(const Transform& a, const Transform& b);
  void lookAtTarget(Transform* target);
};

}  // namespace rr
