#include "fighter/TovController.h"

#include "frame/bounds.h"
#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {

// One arm slot: a player's left or right arm. Both players' left slots drive
// the same left arm, both right slots the same right arm.
struct Slot {
  bool TovController::*engaged;  // punching
  bool TovController::*lock;     // returning to the guard pose
  bool TovController::*done;     // a return sequence has completed once
  SequenceHandle TovController::*handle;
  ConfigurableJoint* TovController::*upper;
  ConfigurableJoint* TovController::*lower;
  float TovController::*counter;
  bool TovController::*limit;
  bool left;
};

using T = TovController;
constexpr Slot kSlots[4] = {
    {&T::inPunchLeft1, &T::armLockL1, &T::isl1Cor, &T::left1Sequence, &T::joint5, &T::joint6, &T::punchint,
     &T::punchlimitbool, true},
    {&T::inPunchRight1, &T::armLockR1, &T::isr1Cor, &T::right1Sequence, &T::joint3, &T::joint4, &T::punchint,
     &T::punchlimitbool, false},
    {&T::inPunchLeft2, &T::armLockL2, &T::isl2Cor, &T::left2Sequence, &T::joint5, &T::joint6, &T::punchint2,
     &T::punchlimitbool2, true},
    {&T::inPunchRight2, &T::armLockR2, &T::isr2Cor, &T::right2Sequence, &T::joint3, &T::joint4, &T::punchint2,
     &T::punchlimitbool2, false},
};

// What a slot answers to: its key (a field holding a key name), its button's
// held flag and its button's first-press flag.
struct SlotInput {
  std::string TovController::*key;
  bool TovController::*held;
  bool TovController::*first;
};
constexpr SlotInput kInputs[4] = {
    {&T::punchLeft1, &T::attackL1, &T::firstattackL1},
    {&T::punchRight1, &T::attackR1, &T::firstattackR1},
    {&T::punchLeft2, &T::attackL2, &T::firstattackL2},
    {&T::punchRight2, &T::attackR2, &T::firstattackR2},
};
// Player 2's input a one-player Red also answers to: its left arm to player
// 2's right punch, its right arm to player 2's left punch.
constexpr size_t kMirrored[2] = {3, 2};  // of L1, R1

// A player's walk inputs: the key and the button's held flag of walking
// screen-left (back) and screen-right (forward).
struct WalkInput {
  std::string TovController::*key;
  bool FighterBody::*held;
};
constexpr WalkInput kWalkLeft[2] = {{&T::back1, &T::left1}, {&T::back2, &T::left2}};
constexpr WalkInput kWalkRight[2] = {{&T::forward1, &T::right1}, {&T::forward2, &T::right2}};

// The press handlers of each player's controls, pressed and released.
struct ControlHandlers {
  void (TovController::*down)();
  void (TovController::*up)();
};
constexpr ControlHandlers kHandlers[2][4] = {
    {{&T::left1PressDown, &T::left1PressUp},
     {&T::right1PressDown, &T::right1PressUp},
     {&T::attackL1PressDown, &T::attackL1PressUp},
     {&T::attackR1PressDown, &T::attackR1PressUp}},
    {{&T::left2PressDown, &T::left2PressUp},
     {&T::right2PressDown, &T::right2PressUp},
     {&T::attackL2PressDown, &T::attackL2PressUp},
     {&T::attackR2PressDown, &T::attackR2PressUp}},
};

bool key(const std::string& name) { return Input::getKey(name); }
bool keyDown(const std::string& name) { return Input::getKeyDown(name); }

}  // namespace

void TovController::press(int player, FightControl control, bool down) {
  if (player != 1 && player != 2) return;
  const ControlHandlers& h = kHandlers[player - 1][static_cast<size_t>(control)];
  (this->*(down ? h.down : h.up))();
}

// ---- arms ---------------------------------------------------------------------

void TovController::releaseSlot(SlotId id) {
  const Slot& s = kSlots[id];
  if (this->*s.done) stopSequence(this->*s.handle);
  this->*s.handle = startSequence(waitForArm(id));
  this->*s.engaged = false;
}

std::optional<TovController::Arms> TovController::arms() const {
  const int mode = gamecontrol ? gamecontrol->whatPlayer : 0;
  if (playerint == 1 && (mode == 1 || mode == 2)) return Arms{L1, R1, mode == 1};
  if (playerint == 2) return Arms{L2, R2, false};
  return std::nullopt;
}

// A slot stays engaged only while every input of its test is held: its own
// key and button, and with them the mirrored ones of a one-player Red.
void TovController::releaseIfLetGo(SlotId id, bool mirrored) {
  if (!(this->*kSlots[id].engaged)) return;
  const SlotInput& in = kInputs[id];
  bool held = key(this->*in.key) && this->*in.held;
  if (mirrored) {
    const SlotInput& m = kInputs[kMirrored[id]];
    held = held && key(this->*m.key) && this->*m.held;
  }
  if (!held) releaseSlot(id);
}

// A held input starts the slot; a first press (a key that went down this
// frame, a button's first-press flag) throws the fist.
void TovController::startOrThrow(SlotId id, bool mirrored, RigidBody* fist) {
  const bool engaged = this->*kSlots[id].engaged;
  const SlotInput& in = kInputs[id];
  bool thrown = keyDown(this->*in.key) || this->*in.first;
  if (mirrored) {
    // Any of Red's inputs or the mirrored ones of player 2 starts it.
    const SlotInput& m = kInputs[kMirrored[id]];
    if (!engaged && (key(this->*in.key) || this->*in.held || key(this->*m.key) || this->*m.held)) startSlot(id);
    thrown = thrown || keyDown(this->*m.key) || this->*m.first;
  } else {
    // A held button starts the slot again even while engaged; a held key does not.
    if ((!engaged && key(this->*in.key)) || this->*in.held) startSlot(id);
  }
  if (thrown) {
    throwFist(fist);
    this->*in.first = false;
  }
}

void TovController::startSlot(SlotId id) {
  const Slot& s = kSlots[id];
  this->*s.lock = false;
  inSound = true;
  this->*s.engaged = true;
}

void TovController::throwFist(RigidBody* fist) {
  // Every slot is held back by the first counter's limit, Blue's too, and
  // by a refill (canPunch clear): an exhausted fighter throws no punch
  // until its bar is full again.
  if (!punchlimitbool && canPunch) throwFistNow(fist);
}

void TovController::PlayerPunch() {
  const float dt = Time::deltaTime();
  const float s = slerpTime;
  const bool modeKnown = gamecontrol && (gamecontrol->whatPlayer == 1 || gamecontrol->whatPlayer == 2);

  // 1. Drive every engaged slot that is not returning towards the punch pose.
  for (const Slot& slot : kSlots) {
    if (!(this->*slot.engaged) || this->*slot.lock) continue;
    if (!(this->*slot.limit)) {
      if (modeKnown) this->*slot.counter -= 1;
      if (!menubool && inSound && emptySource && !emptClips.empty()) {
        playSwing();
        inSound = false;
      }
    }
    slerpStep(this->*slot.upper, slot.left ? kPunchUpperLeft : kPunchUpperRight, dt * s);
    slerpStep(this->*slot.lower, slot.left ? kPunchLowerLeft : kPunchLowerRight, dt * s);
  }

  // 2. Releases, the right arm's first.
  if (const auto a = arms()) {
    releaseIfLetGo(a->right, a->mirrored);
    releaseIfLetGo(a->left, a->mirrored);
  }
}

void TovController::armReset() {
  const float dt = Time::deltaTime();
  const float s = slerpTime;

  // 1. Returns towards the guard pose; the left arm at half the right's rate.
  const Quat upperR = guardUpperRight(), lowerR = guardLowerRight();
  const Quat upperL = guardUpperLeft(), lowerL = guardLowerLeft();
  for (const Slot& slot : kSlots) {
    if (this->*slot.engaged || !(this->*slot.lock)) continue;
    float f = dt * s * (slot.left ? 0.1f : 0.2f);
    slerpStep(this->*slot.upper, slot.left ? upperL : upperR, f);
    slerpStep(this->*slot.lower, slot.left ? lowerL : lowerR, f);
  }

  // 2. Starts and fist throws, the left arm's first.
  if (const auto a = arms()) {
    startOrThrow(a->left, a->mirrored, LeftHand);
    startOrThrow(a->right, a->mirrored, RightHand);
  }
}

// Arm-return sequence of a slot: after armResetTime its arm may go back to guard.
Sequence TovController::waitForArm(SlotId id) {
  co_await seconds(armResetTime);
  this->*kSlots[id].done = true;
  this->*kSlots[id].lock = true;
}
Sequence TovController::waitForArmL1() { return waitForArm(L1); }
Sequence TovController::waitForArmR1() { return waitForArm(R1); }
Sequence TovController::waitForArmL2() { return waitForArm(L2); }
Sequence TovController::waitForArmR2() { return waitForArm(R2); }

// Arms off during an energy refill: upper arms limp while their targets keep
// moving towards the punch pose, forearms still posed.
void TovController::armsOff() {
  const float f = Time::deltaTime() * slerpTime;
  slerpStep(joint5, kPunchUpperLeft, f);
  slerpStep(joint6, kPunchLowerLeft, f);
  slerpStep(joint3, kPunchUpperRight, f);
  slerpStep(joint4, kPunchLowerRight, f);
  armDrivesOff();
}

// Arms driven again after the refill.
void TovController::armsOn() { armDrivesOn(); }

// Each switch acts only on the fighter of its own player.
void TovController::armdeactiveragdoll() {
  if (playerint == 1) armsOff();
}
void TovController::armactiveragdoll() {
  if (playerint == 1) armsOn();
}
void TovController::armdeactiveragdoll2() {
  if (playerint == 2) armsOff();
}
void TovController::armactiveragdoll2() {
  if (playerint == 2) armsOn();
}

// Body colliders to triggers; the feet go to the layer "backforce".
void TovController::setTriggersOn() { setBodyTriggers(true, names::kLayerBackforce); }

// ---- frame step ---------------------------------------------------------------

void TovController::onFrame() {
  EnergyUpkeep();
  if (startBool) {
    WalkingPushes();
    if (useControls && canPunch) PlayerPunch();
    armReset();
  }
  if (balanced && useStepPrediction) StepPrediction();
  CenterOfMass();
}

void TovController::raiseLimit(bool second) {
  (second ? punchlimitbool2 : punchlimitbool) = true;
  // Tells the match controller to start this side's refill: Red's counter
  // is the first, Blue's the second.
  (second ? gamecontrol->sliderbool2 : gamecontrol->sliderbool1) = true;
  signalExhausted(StunParticle, second ? Side::Blue : Side::Red);
}

void TovController::EnergyUpkeep() {
  if (punchint <= 0) punchint = 0;
  if (punchint2 <= 0) punchint2 = 0;
  // A counter that punching brings down to its limit or below it raises the
  // limit (the steps of 1, 0.2 and 0.25 seldom land on it exactly). Every
  // fighter tests both counters; the one it never spends only climbs, so it
  // never comes down to its limit. Only where a match refills the energy.
  if (!menubool && gamecontrol && gamecontrol->refillsEnergy()) {
    if (comesDownToLimit(punchint, targetPunchlimit, aboveLimit_)) raiseLimit(false);
    if (comesDownToLimit(punchint2, targetPunchlimit2, aboveLimit2_)) raiseLimit(true);
  }
  // Regeneration is per frame, not per second; it settles just above 99.
  const float regen = canPunch ? 0.2f : 0.25f;
  if (punchint < 99) punchint += regen;
  if (punchint2 < 99) punchint2 += regen;
}

// The same arms decide who walks: a one-player Red also answers to player
// 2's walk keys and buttons (screen-left stays screen-left); a menu's Blue
// takes no pushes.
void TovController::WalkingPushes() {
  const auto a = arms();
  if (!a || (playerint == 2 && menubool)) return;
  auto held = [this](const WalkInput& w) { return key(this->*w.key) || this->*w.held; };
  const size_t player = playerint == 2 ? 1 : 0;
  const bool right = held(kWalkRight[player]) || (a->mirrored && held(kWalkRight[1]));
  const bool left = held(kWalkLeft[player]) || (a->mirrored && held(kWalkLeft[1]));
  // Red faces +x, Blue -x: the push along the fighter's forward is towards
  // screen-right for Red and screen-left for Blue, and comes first.
  const bool forward = player == 0 ? right : left;
  const bool back = player == 0 ? left : right;
  if (forward) pushTorso(1);
  if (back) pushTorso(-1);
}

// ---- reflection -----------------------------------------------------------------

void TovController::reflect(Reflect<TovController>& r) {
  using T = TovController;
  r.inherit<FighterBody>()
      .field("bodyimpact", &T::bodyimpact)
      .field("headimpact", &T::headimpact)
      .field("StunParticle", &T::StunParticle)
      .field("menubool", &T::menubool)
      .field("targetPunchlimit", &T::targetPunchlimit)
      .range(0, GameLimits::kMostEnergy)
      .field("targetPunchlimit2", &T::targetPunchlimit2)
      .range(0, GameLimits::kMostEnergy)
      .field("back1", &T::back1)
      .field("forward1", &T::forward1)
      .field("back2", &T::back2)
      .field("forward2", &T::forward2)
      .field("punchLeft1", &T::punchLeft1)
      .field("punchRight1", &T::punchRight1)
      .field("punchLeft2", &T::punchLeft2)
      .field("punchRight2", &T::punchRight2)
      .field("inKick_L1", &T::inKick_L1)
      .field("inKick_R1", &T::inKick_R1)
      .field("punchint", &T::punchint)
      .range(0, GameLimits::kMostEnergy)
      .field("punchint2", &T::punchint2)
      .range(0, GameLimits::kMostEnergy)
      .field("punchlimitbool", &T::punchlimitbool)
      .field("punchlimitbool2", &T::punchlimitbool2)
      .method("armdeactiveragdoll", &T::armdeactiveragdoll)
      .method("armactiveragdoll", &T::armactiveragdoll)
      .method("armdeactiveragdoll2", &T::armdeactiveragdoll2)
      .method("armactiveragdoll2", &T::armactiveragdoll2)
      .method("setTriggersOn", &T::setTriggersOn)
      .method("attackL1PressDown", &T::attackL1PressDown)
      .method("attackR1PressDown", &T::attackR1PressDown)
      .method("attackL2PressDown", &T::attackL2PressDown)
      .method("attackR2PressDown", &T::attackR2PressDown)
      .method("attackL1PressUp", &T::attackL1PressUp)
      .method("attackR1PressUp", &T::attackR1PressUp)
      .method("attackL2PressUp", &T::attackL2PressUp)
      .method("attackR2PressUp", &T::attackR2PressUp)
      .method("left1PressDown", &T::left1PressDown)
      .method("right1PressDown", &T::right1PressDown)
      .method("left2PressDown", &T::left2PressDown)
      .method("right2PressDown", &T::right2PressDown)
      .method("left1PressUp", &T::left1PressUp)
      .method("right1PressUp", &T::right1PressUp)
      .method("left2PressUp", &T::left2PressUp)
      .method("right2PressUp", &T::right2PressUp);
}

}  // namespace rr
