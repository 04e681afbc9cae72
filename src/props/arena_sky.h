// An arena's sky and ground: while its object is shown, every camera of the
// scene (the fight camera and the arena screen's) clears to `color` above
// the horizon and, when `ground` is given (alpha above 0), to `ground` below
// it, instead of the scene's own background; the colours they had come back
// when it is hidden. Both are drawn behind everything at no cost beyond the
// scene's own sky, so an arena can change the whole look of the scene (a
// night fair, a harbour on the sea, a dim hangar) without a floor or a wall
// of meshes behind the ring.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/render/components.h"

namespace rr {

class arenaSky : public Component {
 public:
  Color color{0.1f, 0.11f, 0.16f, 1};
  Color ground{0, 0, 0, 0};  // alpha 0: the sky all round

  void onEnable() override;
  void onDisable() override;

  static void reflect(Reflect<arenaSky>& r);

 private:
  struct Saved {
    uint64_t camera;
    Color background, ground;
  };
  std::vector<Saved> saved_;
};

}  // namespace rr
