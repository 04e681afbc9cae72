// Placeholder of the winner scene until the menu work gives it its own
// controller: shows the object of the side that won the match, as stored in
// "Whowin" (1 Red, 2 Blue).
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class winnerBoard : public Component {
 public:
  SceneObject* redWon = nullptr;
  SceneObject* blueWon = nullptr;

  void onStart() override;
  static void reflect(Reflect<winnerBoard>& r);
};

}  // namespace rr
