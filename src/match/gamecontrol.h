// The match controller of a fight scene. This is the match state that the
// fighters, hit detectors, bot brain, cameras and menu read and write; the
// controller's own behaviour (countdown, energy bars and refills, rounds,
// pause) builds on these fields.
#pragma once

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class gamecontrol : public Component {
 public:
  // Match mode: 1 = Red against the computer fighter, 2 = two people.
  int whatPlayer = 1;
  // Red's / Blue's / the computer fighter's energy refill is under way.
  bool sliderbool1 = false;
  bool sliderbool2 = false;
  bool sliderboolBot = false;
  // One-player fight: the fighters' bodies are near each other.
  bool botyakin = false;
  // Health of Red and of Blue (second player or computer fighter); content
  // sets it, 100 fills a health bar.
  float health1float = 100;
  float health2float = 100;
  // Red, respectively Blue, has won the current fight.
  bool isp1win = false;
  bool isp2win = false;
  // A fight is paused; one flag for the whole game.
  static inline bool isGamePaused = false;

  static void reflect(Reflect<gamecontrol>& r);
};

}  // namespace rr
