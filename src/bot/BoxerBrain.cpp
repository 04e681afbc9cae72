#include "bot/BoxerBrain.h"

#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "frame/bounds.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {

// The opponent has an arm out: one of its slots is engaged (a live fist).
bool armOut(const TovController& t) { return t.inPunchLeft1 || t.inPunchRight1 || t.inPunchLeft2 || t.inPunchRight2; }

}  // namespace

// Blue faces -x: its left button walks it in, its right button back.
void BoxerBrain::setWalk(int dir) {
  if (dir == walk_) return;
  if (walk_ > 0) bot->left2PressUp();
  if (walk_ < 0) bot->right2PressUp();
  walk_ = dir;
  if (walk_ > 0) bot->left2PressDown();
  if (walk_ < 0) bot->right2PressDown();
}

void BoxerBrain::setArm(int arm) {
  if (arm == arm_) return;
  if (arm_ == 0) bot->attackL2PressUp();
  if (arm_ == 1) bot->attackR2PressUp();
  arm_ = arm;
  if (arm_ == 0) bot->attackL2PressDown();
  if (arm_ == 1) bot->attackR2PressDown();
}

void BoxerBrain::releaseAll() {
  setWalk(0);
  setArm(-1);
  letGoOfJab();
}

// Where its feet go: +1 in, -1 back, 0 stand. `gap` is how far the
// opponent's torso stands ahead of its own, `room` how far it may still back
// off before its own ropes.
int BoxerBrain::chooseWalk(float gap, float room, bool press, bool dodge) const {
  // An opponent behind it (thrown over, or slipped past) cannot be punched:
  // back into it, and keep shoving until one of the two gets past again.
  if (gap < 0) return -1;
  // Thrown up, the opponent lands where it lands: walking in under it lets
  // it come down behind.
  if (opponent->Body->transform().position().y > airborneAbove) return room > 0 ? -1 : 0;
  if (press) return gap > tooClose ? 1 : 0;
  // Tired, or out of a held punch's way: keep the stand-off distance, never
  // backing onto its own ropes.
  if (tired_ || dodge) return gap < standOff ? (room > 0 ? -1 : 0) : 0;
  if (gap > closeIn) return apartFor_ >= followAfter ? 1 : 0;
  if (gap < tooClose && room > 0) return -1;
  return 0;
}

void BoxerBrain::onFrame() {
  if (!bot || !bot->Body || !opponent || !opponent->Body) return;
  if (!bot->startBool) {
    // The countdown, a pause, a decided fight: nothing held.
    releaseAll();
    inReach_ = false;
    armOutFor_ = apartFor_ = 0;
    return;
  }
  const float dt = Time::deltaTime();
  const float self = bot->Body->transform().position().x;
  // Blue's side of the ring is +x: the opponent stands ahead at smaller x.
  const float gap = self - opponent->Body->transform().position().x;
  const float room = ringHalf - self - ropeMargin;

  // Tired: its energy low, or a refill holds its arms; rested above the mark.
  if (bot->punchint2 < tiredBelow || !bot->canPunch) tired_ = true;
  else if (bot->punchint2 > restedAbove) tired_ = false;

  // The opponent as its bars show it: its refill under way ("TIRED"), or
  // its energy low, is a chance to press.
  const float theirEnergy = opponent->playerint == 2 ? opponent->punchint2 : opponent->punchint;
  const bool press = !tired_ && (!opponent->canPunch || theirEnergy < pressBelow);
  // An arm held out is a punch waiting for it to walk in: let it burn.
  armOutFor_ = armOut(*opponent) ? armOutFor_ + dt : 0;
  const bool dodge = heldPunchAfter > 0 && armOutFor_ >= heldPunchAfter && !press;
  apartFor_ = gap > closeIn ? apartFor_ + dt : 0;

  setWalk(chooseWalk(gap, room, press, dodge));

  // Fists: one jab at a time, the arms in turn, a reaction time after the
  // opponent comes into reach; pressing, the shortest pause between jabs.
  const bool inReach = gap >= 0 && gap < reach;
  if (inReach && !inReach_) waitAtLeast(random().range(reactMin, reactMax));
  inReach_ = inReach;
  setArm(stepJabs(dt, inReach && !tired_, tired_ || !inReach, false, press));
}

void BoxerBrain::reflect(Reflect<BoxerBrain>& r) {
  using T = BoxerBrain;
  r.inherit<JabbingBrain>()
      .field("bot", &T::bot)
      .field("opponent", &T::opponent)
      .field("reactMin", &T::reactMin)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("reactMax", &T::reactMax)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("heldPunchAfter", &T::heldPunchAfter)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("followAfter", &T::followAfter)
      .atLeast(0)
      .atMost(GameLimits::kLongestWait)
      .field("pressBelow", &T::pressBelow)
      .range(0, 99);
}

}  // namespace rr
