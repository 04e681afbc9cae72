#include "match/gamecontrol.h"

namespace rr {

void gamecontrol::reflect(Reflect<gamecontrol>& r) {
  r.field("whatPlayer", &gamecontrol::whatPlayer)
      .field("sliderbool1", &gamecontrol::sliderbool1)
      .field("sliderbool2", &gamecontrol::sliderbool2)
      .field("sliderboolBot", &gamecontrol::sliderboolBot)
      .field("botyakin", &gamecontrol::botyakin)
      .field("health1float", &gamecontrol::health1float)
      .field("health2float", &gamecontrol::health2float)
      .field("isp1win", &gamecontrol::isp1win)
      .field("isp2win", &gamecontrol::isp2win);
}

}  // namespace rr
