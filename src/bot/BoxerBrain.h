// The computer fighter's brain at NORMAL and HARD (EASY is botControl). It
// drives the fighter only through the press handlers its buttons would call
// (walk left and right, left and right attack), the same ones a person's
// keys press, so it has the body's strength, speed and reach and no more.
// Once a frame it looks at what a player sees on the screen: where both
// fighters stand along the ring, whether the opponent's arm is out, and both
// energy bars with their "TIRED" state. Then it
//   - closes in (at NORMAL after a moment's patience) and keeps the
//     distance where its jabs reach;
//   - jabs with the arms in turn, a reaction time after the opponent comes
//     into reach and a pause between jabs (its timing);
//   - backs off while it is tired until it has recovered, but not onto its
//     own ropes, and steps away from an opponent whose punch is held out,
//     letting it burn its energy;
//   - presses an opponent that is tired or stunned;
//   - gives way to an opponent thrown up into the air, and walks back in
//     from its ropes as soon as the opponent is out of reach.
// Every choice that varies draws from the engine's seeded random(), so a
// seed plays the same fight again. Its tuning is content: one prefab a level
// (content/prefabs/bot_normal.json, bot_hard.json; the values and why in
// content/prefabs/README.md).
#pragma once

#include "fighter/jabbing_brain.h"

namespace rr {

class TovController;
class botController;

class BoxerBrain : public JabbingBrain {
 public:
  // ---- references (the scene) -----------------------------------------------
  botController* bot = nullptr;       // the fighter it drives
  TovController* opponent = nullptr;  // Red

  // ---- tuning (content; the distances, jabs, energy and ring are JabbingBrain's) ----
  // The first jab reactMin..reactMax s after the opponent came into reach.
  float reactMin = 0.1f, reactMax = 0.3f;
  // The opponent's arm out this long (s) without a break is a held punch:
  // keep out of its way until it is let go or the opponent is exhausted
  // (0: never step away).
  float heldPunchAfter = 0;
  // Patience: an opponent that has stood beyond closeIn for less than this
  // (s) is waited for rather than followed (0: followed at once).
  float followAfter = 0;
  // The opponent's energy below this, or its refill under way: press in and
  // jab with the shortest pause (0: only a refill).
  float pressBelow = 0;

  void onFrame() override;
  static void reflect(Reflect<BoxerBrain>& r);

  // What it does now, for tests: -1 walking back, 0 standing, +1 walking
  // in; the arm held (-1 none, 0 left, 1 right).
  int walking() const { return walk_; }
  int armHeld() const { return arm_; }
  bool tired() const { return tired_; }

 private:
  void setWalk(int dir);
  void setArm(int arm);
  void releaseAll();
  int chooseWalk(float gap, float room, bool press, bool dodge) const;

  int walk_ = 0;
  int arm_ = -1;  // the arm held: -1 none, 0 left, 1 right
  bool tired_ = false;
  bool inReach_ = false;
  float armOutFor_ = 0;  // seconds the opponent's arm has been out without a break
  float apartFor_ = 0;   // seconds the opponent has stood beyond closeIn
};

}  // namespace rr
