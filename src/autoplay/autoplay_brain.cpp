#include "autoplay/autoplay_brain.h"

#include "fighter/TovController.h"
#include "frame/bounds.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "touch/buttonmanager.h"

namespace rr {

namespace {

// Resting, the fighter walks back in only once the opponent is this much
// farther than the stand-off distance, so it does not dither on the mark.
constexpr float kStandOffSlack = 0.4f;

// The control of each action, by player. Red faces +x, so its right button
// walks it in; Blue faces -x, so its left button does.
constexpr FightControl kControls[2][4] = {
    {FightControl::WalkRight, FightControl::WalkLeft, FightControl::PunchLeft, FightControl::PunchRight},
    {FightControl::WalkLeft, FightControl::WalkRight, FightControl::PunchLeft, FightControl::PunchRight},
};

}  // namespace

void AutoplayBrain::press(Action a, bool down) {
  const int p = fighter->playerint;
  if (p != 1 && p != 2) return;
  const FightControl c = kControls[p - 1][a];
  // The router forwards to the fighter it was given for this player; where
  // it has none (no router, or not wired yet) the fighter's own handlers take it.
  const bool routed = buttons && (p == 1 ? buttons->tovPlayer1 : buttons->tovPlayer2) == fighter;
  if (!routed) fighter->press(p, c, down);
  else if (down) buttons->press(p, c);
  else buttons->release(p, c);
}

void AutoplayBrain::setWalk(int dir) {
  if (dir == walk_) return;
  if (walk_ > 0) press(Forward, false);
  if (walk_ < 0) press(Back, false);
  walk_ = dir;
  if (walk_ > 0) press(Forward, true);
  if (walk_ < 0) press(Back, true);
}

void AutoplayBrain::releaseAll() {
  setWalk(0);
  setArm(-1);
  letGoOfJab();
}

void AutoplayBrain::onFrame() {
  if (!fighter || !fighter->Body || !opponent) return;
  if (!fighter->startBool) {
    // Before the start and after the decision: nothing held.
    releaseAll();
    return;
  }
  const float dt = Time::deltaTime();
  const float facing = fighter->playerint == 2 ? -1.0f : 1.0f;
  const float self = fighter->Body->transform().position().x;
  // How far the opponent's torso stands ahead of this fighter's, along the ring.
  const float gap = (opponent->position().x - self) * facing;
  // How far this fighter may still back off before its own ropes.
  const float room = ringHalf + self * facing - ropeMargin;
  const float energy = fighter->playerint == 2 ? fighter->punchint2 : fighter->punchint;

  // Spells of attack and rest; an attack may be one of mashing.
  if (!(restMax > 0)) {
    engaged_ = true;
  } else if ((phaseLeft_ -= dt) <= 0) {
    engaged_ = !engaged_;
    phaseLeft_ = engaged_ ? random().range(engageMin, engageMax) : random().range(restMin, restMax);
    if (engaged_ && mashChance > 0) mashing_ = random().range(0.0f, 1.0f) < mashChance;
  }
  const bool mash = engaged_ && mashing_;

  // Tired: energy low (a mashing fighter does not look), or a refill holds
  // the arms; rested again above the mark.
  if ((energy < tiredBelow && !mash) || !fighter->canPunch) tired_ = true;
  else if (energy > restedAbove) tired_ = false;
  // Exhausted, it has learnt its lesson for this spell.
  if (!fighter->canPunch) mashing_ = false;

  // Feet. An opponent behind (thrown over, or slipped past) cannot be
  // punched: back into it, and keep shoving until one of the two falls or
  // gets past the other again.
  // An opponent thrown up by a burst of counted punches comes down where it
  // comes down: walking in under it would let it land behind, so give way.
  int walk = 0;
  if (gap < 0) walk = -1;
  else if (tired_ || opponent->position().y > airborneAbove) walk = room > 0 ? -1 : 0;
  else if (!engaged_) walk = gap < standOff ? (room > 0 ? -1 : 0) : (gap > standOff + kStandOffSlack ? 1 : 0);
  else if (gap > closeIn) walk = 1;
  else if (gap < tooClose && room > 0) walk = -1;
  setWalk(walk);

  // Fists: one jab at a time, arms in turn; mashing, the punch stays down
  // while the opponent is in reach.
  const bool inReach = gap >= 0 && gap < reach;
  setArm(stepJabs(dt, engaged_ && !tired_ && inReach, tired_ || !engaged_, mash && inReach && !tired_));
}

void AutoplayBrain::setArm(int arm) {
  if (arm == arm_) return;
  if (arm_ >= 0) press(arm_ == 0 ? PunchLeft : PunchRight, false);
  arm_ = arm;
  if (arm_ >= 0) press(arm_ == 0 ? PunchLeft : PunchRight, true);
}

void AutoplayBrain::reflect(Reflect<AutoplayBrain>& r) {
  using T = AutoplayBrain;
  r.inherit<JabbingBrain>()
      .field("fighter", &T::fighter)
      .field("opponent", &T::opponent)
      .field("buttons", &T::buttons)
      .field("engageMin", &T::engageMin)
      .range(0, GameLimits::kLongestWait)
      .field("engageMax", &T::engageMax)
      .range(0, GameLimits::kLongestWait)
      .field("restMin", &T::restMin)
      .range(0, GameLimits::kLongestWait)
      .field("restMax", &T::restMax)
      .range(0, GameLimits::kLongestWait)
      .field("mashChance", &T::mashChance)
      .range(0, 1);
}

}  // namespace rr
