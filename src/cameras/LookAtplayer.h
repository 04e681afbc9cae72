// Turns the object it is on towards a fighter's body: Red's ("Tov_BodyP1"),
// Blue's ("Tov_BodyP2") or the computer fighter's ("Tov_BodyBot"), as its
// flags choose (when several are set the last one wins). Bodies not found
// yet are looked up again every frame.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class LookAtplayer : public Component {
 public:
  SceneObject* player1Object = nullptr;  // the bodies, found by name
  SceneObject* player2Object = nullptr;
  SceneObject* botObject = nullptr;
  Transform* playerTransform = nullptr;  // their transforms
  Transform* player2Transform = nullptr;
  Transform* botTransform = nullptr;
  bool player1Bool = false;  // which fighters to look at
  bool player2Bool = false;
  bool Botbool = false;

  void onStart() override;
  void onFrame() override;
  void findnewtransform();

  static void reflect(Reflect<LookAtplayer>& r);
};

}  // namespace rr
