// Sits on each foot. While its fighter's kick flags are set it holds the
// foot at the world rotation the foot had before its first frame.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"

namespace rr {

class TovController;
class botController;

class FeetContact : public Component {
 public:
  Quat resetRot;  // captured at the first frame
  TovController* Tov_Player = nullptr;
  ::rr::botController* botController = nullptr;  // when the foot is the computer fighter's
  SceneObject* ppofparticle = nullptr;
  bool isbot = false;

  void onStart() override;
  void onFrame() override;
  static void reflect(Reflect<FeetContact>& r);
};

}  // namespace rr
