// The human-controlled fighter: the shared fighter body (FighterBody) with a
// player's controls on top. Keys and the sixteen press handlers (on-screen
// buttons, the menu's demo drivers) push the torso and punch through four
// arm slots, two per player, that spend two energy counters. Red is
// playerint 1, Blue playerint 2; in a one-player match Red answers to both
// players' keys and buttons.
#pragma once

#include <optional>
#include <string>

#include "fighter/fighter_body.h"
#include "fighter/hit_detector.h"
#include "frame/names.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"

namespace rr {

// A player's four fight controls, as the on-screen buttons, the game
// controllers and the brains press them.
enum class FightControl { WalkLeft, WalkRight, PunchLeft, PunchRight };

class TovController : public FighterBody {
 public:
  TovController() : FighterBody(/*standsLeftArm=*/true) {}

  // ---- references of the player fighter -----------------------------------
  HitDetector* bodyimpact = nullptr;  // its hit detectors on torso and head (ImpactContact)
  HitDetector* headimpact = nullptr;
  ParticleSystem* StunParticle = nullptr;  // shown while the energy is exhausted

  // ---- tuning -------------------------------------------------------------
  bool menubool = false;  // a menu demo fighter: no energy limits, no swing sound, no Blue pushes
  float targetPunchlimit = 10;
  float targetPunchlimit2 = 10;
  std::string back1 = names::kKeyZ, forward1 = names::kKeyC;
  std::string back2 = names::kKeyLeft, forward2 = names::kKeyRight;
  std::string punchLeft1 = names::kKeyS, punchRight1 = names::kKeyW;
  std::string punchLeft2 = names::kKeyS, punchRight2 = names::kKeyW;
  bool inKick_L1 = false, inKick_R1 = false;

  // ---- arm slots and energy -----------------------------------------------
  bool attackL1 = false, attackR1 = false, attackL2 = false, attackR2 = false;
  bool firstattackL1 = false, firstattackR1 = false, firstattackL2 = false, firstattackR2 = false;
  bool inPunchLeft1 = false, inPunchRight1 = false, inPunchLeft2 = false, inPunchRight2 = false;
  bool armLockL1 = false, armLockR1 = false, armLockL2 = false, armLockR2 = false;
  SequenceHandle left1Sequence, right1Sequence, left2Sequence, right2Sequence;
  bool isl1Cor = false, isr1Cor = false, isl2Cor = false, isr2Cor = false;
  bool inSound = false;
  float punchint = 0, punchint2 = 0;
  bool punchlimitbool = false, punchlimitbool2 = false;

  // ---- engine steps -------------------------------------------------------
  void onFrame() override;

  // ---- arms and energy ----------------------------------------------------
  void PlayerPunch();
  void armReset();
  Sequence waitForArmL1();
  Sequence waitForArmR1();
  Sequence waitForArmL2();
  Sequence waitForArmR2();
  void armdeactiveragdoll();
  void armactiveragdoll();
  void armdeactiveragdoll2();
  void armactiveragdoll2();
  void setTriggersOn();

  // ---- frame-step pieces --------------------------------------------------
  void EnergyUpkeep();  // clamp, limits, regeneration
  void WalkingPushes();

  // ---- press handlers (buttons and menu drivers) --------------------------
  // The handler of player 1's or player 2's control, pressed or released
  // (the sixteen below by player and control; any other player: nothing).
  void press(int player, FightControl control, bool down);
  void attackL1PressDown() {
    firstattackL1 = true;
    attackL1 = true;
  }
  void attackR1PressDown() {
    firstattackR1 = true;
    attackR1 = true;
  }
  void attackL2PressDown() {
    firstattackL2 = true;
    attackL2 = true;
  }
  void attackR2PressDown() {
    firstattackR2 = true;
    attackR2 = true;
  }
  void attackL1PressUp() { attackL1 = false; }
  void attackR1PressUp() { attackR1 = false; }
  void attackL2PressUp() { attackL2 = false; }
  void attackR2PressUp() { attackR2 = false; }
  void left1PressDown() { left1 = true; }
  void right1PressDown() { right1 = true; }
  void left2PressDown() { left2 = true; }
  void right2PressDown() { right2 = true; }
  void left1PressUp() { left1 = false; }
  void right1PressUp() { right1 = false; }
  void left2PressUp() { left2 = false; }
  void right2PressUp() { right2 = false; }

  static void reflect(Reflect<TovController>& r);

 private:
  enum SlotId { L1 = 0, R1 = 1, L2 = 2, R2 = 3 };
  // The slots this fighter drives: Red player 1's, Blue player 2's; in a
  // one-player match Red answers to player 2's inputs too (`mirrored`), and
  // while the mode is unknown Red drives none.
  struct Arms {
    SlotId left, right;
    bool mirrored;
  };
  std::optional<Arms> arms() const;
  void releaseSlot(SlotId s);
  void startSlot(SlotId s);
  void releaseIfLetGo(SlotId s, bool mirrored);
  void startOrThrow(SlotId s, bool mirrored, RigidBody* fist);
  Sequence waitForArm(SlotId s);
  void throwFist(RigidBody* fist);
  void armsOff();
  void armsOn();
  void raiseLimit(bool second);
  // Each counter has been above its limit since it last raised it.
  bool aboveLimit_ = false, aboveLimit2_ = false;
};

}  // namespace rr
