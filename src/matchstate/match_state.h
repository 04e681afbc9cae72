// The shared state of a fight: the fields of the match controller that the
// fighters, hit detectors, the bot brain, the cameras and the menu read and
// write, the two health operations the hit detectors call and the Escape
// handler the game controllers call. Those components include only this
// header; the controller's own behaviour (countdown, energy refills, rounds,
// pause and wiring) lives with `gamecontrol` in match/.
//
// There is at most one match controller in a loaded scene; a fighter finds it
// at its creation step and keeps it in its `gamecontrol` field. Every field
// starts from its initial value at every fight (each fight is a fresh load).
#pragma once

#include "frame/bounds.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class MatchState : public Component {
 public:
  // Match mode: 1 = Red against the computer fighter, 2 = two people.
  int whatPlayer = 1;
  // Red's / Blue's / the computer fighter's energy refill is under way: set
  // by a fighter whose counter reaches its limit, cleared when the bar is full.
  bool sliderbool1 = false;
  bool sliderbool2 = false;
  bool sliderboolBot = false;
  // One-player fight: the fighters' bodies are near each other (set below 4,
  // cleared above 5, kept in between).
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

  // Lowers Red's (Blue's) health by `reduce` and moves its bar; when the
  // health is then at or below 0 the fight is decided before this returns.
  virtual void reduceRedHealth(float reduce) = 0;
  virtual void reduceBlueHealth(float reduce) = 0;
  // Whether an exhausted fighter's energy is refilled here. A scene without
  // a match (the Sandbox) refills nothing, so its fighters are never
  // exhausted: they would stay stunned for good.
  virtual bool refillsEnergy() const { return true; }
  // What the Escape key does, and a game controller's Start with it: pauses
  // a running fight and continues a paused one (nothing without a match).
  virtual void escapePressed() {}

  static void reflect(Reflect<MatchState>& r) {
    r.field("whatPlayer", &MatchState::whatPlayer)
        .range(0, 2)
        .field("sliderbool1", &MatchState::sliderbool1)
        .field("sliderbool2", &MatchState::sliderbool2)
        .field("sliderboolBot", &MatchState::sliderboolBot)
        .field("botyakin", &MatchState::botyakin)
        .field("health1float", &MatchState::health1float)
        .positive()
        .atMost(GameLimits::kMostHealth)
        .field("health2float", &MatchState::health2float)
        .positive()
        .atMost(GameLimits::kMostHealth)
        .field("isp1win", &MatchState::isp1win)
        .field("isp2win", &MatchState::isp2win);
  }
};

}  // namespace rr
