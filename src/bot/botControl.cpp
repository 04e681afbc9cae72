#include "bot/botControl.h"

#include "fighter/botController.h"
#include "frame/bounds.h"
#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {
constexpr float kStartStep = 0.3f;   // start: a position check after 0.3 s, the punch loop 0.3 s later
constexpr float kCheckEvery = 0.2f;  // the position check's period
}  // namespace

void botControl::onStart() {
  SceneObject* g = Engine::get().find(names::kGameControl);
  gmcontrol = g ? g->getComponent<MatchState>() : nullptr;
}

void botControl::startFight() {
  if (started_) return;
  started_ = true;
  startSequence(waitForStart());
}

Sequence botControl::waitForStart() {
  co_await seconds(kStartStep);
  startSequence(waitForForce());  // not stored in forceSequence
  co_await seconds(kStartStep);
  startSequence(waitForPunch());  // not stored in punchSequence
}

// ---- position loop ------------------------------------------------------------

void botControl::stopWalk(bool right) {
  stopSequence(right ? rightSequence : leftSequence);
  releaseWalk(right);
}

// A walk cut short would leave its button down for good, and the fighter
// walking off to the ropes: let go of it.
void botControl::releaseWalk(bool right) {
  WalkState& w = right ? right_ : left_;
  if (!w.underWay) return;
  w.underWay = false;
  if (bot) right ? bot->right2PressUp() : bot->left2PressUp();
}

Sequence botControl::waitForForce() {
  if (incorotR) stopWalk(true);
  if (incorotL) stopWalk(false);
  co_await seconds(kCheckEvery);
  // Without its root and marks the brain stands still.
  if (!root2 || !centerpoint || !rightpoint || !leftpoint) co_return;
  const float x = root2->position().x;
  const float centre = centerpoint->position().x;
  if (x < centre && x < rightpoint->position().x) {
    rightTime = random().range(minTime, maxTime);
    rightSequence = startSequence(waitforRight());
    co_return;
  }
  if (x > centre && x > leftpoint->position().x) {
    leftTime = random().range(minTime, maxTime);
    leftSequence = startSequence(waitforLeft());
    co_return;
  }
  // In place (level with the centre, or inside a mark): check again.
  if (forceSequence) stopSequence(forceSequence);
  forceSequence = startSequence(waitForForce());
}

Sequence botControl::walk(bool right) {
  WalkState& w = right ? right_ : left_;
  const unsigned me = ++w.walks;
  w.underWay = true;
  if (bot) right ? bot->right2PressDown() : bot->left2PressDown();
  co_await seconds(right ? rightTime : leftTime);
  if (bot) right ? bot->right2PressUp() : bot->left2PressUp();
  if (w.walks == me) w.underWay = false;
  forceSequence = startSequence(waitForForce());
  (right ? incorotR : incorotL) = true;
}

// ---- punch loop -----------------------------------------------------------------

void botControl::playMoveSound() {
  if (!moveSource || moveClips.empty()) return;
  moveSource->clip = moveClips[static_cast<size_t>(random().range(0, static_cast<int>(moveClips.size())))];
  moveSource->play();
}

Sequence botControl::waitForPunch() {
  punchWait = random().range(punchMin, punchMax);
  co_await seconds(punchWait);
  const int arm = random().range(1, 3);  // 1 left, 2 right
  if (gmcontrol && gmcontrol->botyakin) {
    attacktime = random().range(attackMin, attackMax);
    if (bot) arm == 1 ? bot->attackL2PressDown() : bot->attackR2PressDown();
    playMoveSound();
    co_await seconds(attacktime);
    if (bot) arm == 1 ? bot->attackL2PressUp() : bot->attackR2PressUp();
    if (fightGoesOn()) {
      punchSequence = startSequence(waitForPunch());
    } else {
      // The fight is over: both loops end, and a walk under way lets go of its button.
      stopAllSequences();
      releaseWalk(true);
      releaseWalk(false);
    }
  }
  // Apart now (also right after an attack): the loop goes on, so an attack
  // that ends apart leaves one more punch loop running.
  if (gmcontrol && !gmcontrol->botyakin && fightGoesOn()) punchSequence = startSequence(waitForPunch());
}

// A paused fight holds its fighters too (startBool clear) for the tenth of a
// second before game time stops: it goes on, where a decided one is over.
bool botControl::fightGoesOn() const { return bot && (bot->startBool || MatchState::isGamePaused); }

// ---- reflection -----------------------------------------------------------------

void botControl::reflect(Reflect<botControl>& r) {
  using T = botControl;
  r.field("punchMin", &T::punchMin)
      .range(0, GameLimits::kLongestWait)
      .field("punchMax", &T::punchMax)
      .range(0, GameLimits::kLongestWait)
      .field("punchWait", &T::punchWait)
      .range(0, GameLimits::kLongestWait)
      .field("minTime", &T::minTime)
      .range(0, GameLimits::kLongestWait)
      .field("maxTime", &T::maxTime)
      .range(0, GameLimits::kLongestWait)
      .field("rightTime", &T::rightTime)
      .range(0, GameLimits::kLongestWait)
      .field("leftTime", &T::leftTime)
      .range(0, GameLimits::kLongestWait)
      .field("attacktime", &T::attacktime)
      .range(0, GameLimits::kLongestWait)
      .field("attackMin", &T::attackMin)
      .range(0, GameLimits::kLongestWait)
      .field("attackMax", &T::attackMax)
      .range(0, GameLimits::kLongestWait)
      .field("bot", &T::bot)
      .field("root2", &T::root2)
      .field("centerpoint", &T::centerpoint)
      .field("leftpoint", &T::leftpoint)
      .field("rightpoint", &T::rightpoint)
      .field("moveClips", &T::moveClips)
      .field("moveSource", &T::moveSource)
      .method("startFight", &T::startFight);
}

}  // namespace rr
