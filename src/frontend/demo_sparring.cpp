#include "frontend/demo_sparring.h"

#include <utility>

#include "frame/bounds.h"
#include "matchstate/match_record.h"
#include "platform/math/mathf.h"

namespace rr {

namespace {
constexpr float kCheckSeconds = 0.1f;  // the position loop's period
constexpr float kPauseMin = 0.1f;      // the pause before each attack
constexpr float kPauseMax = 0.2f;
}  // namespace

DemoSparring::DemoSparring(const DemoSparring& o) : Component(o), player_(o.player_) {
  minTime = o.minTime;
  maxTime = o.maxTime;
  attackMin = o.attackMin;
  attackMax = o.attackMax;
  centerpoint = o.centerpoint;
  leftpoint = o.leftpoint;
  rightpoint = o.rightpoint;
  inmenu = o.inmenu;
}

void DemoSparring::onStart() {
  forceSequence = startSequence(waitForForce());
  links().winner = matchrecord::winner();
  punchSequence = startSequence(waitForPunch());
}

void DemoSparring::press(FightControl control, bool down) {
  if (TovController* f = links().fighter) f->press(player_, control, down);
}

// The fighter of the side that won the match is heard in the winner scene;
// both are in the menu.
void DemoSparring::punchSound() {
  const Links l = links();
  if (l.winner != player_ && !inmenu) return;
  if (!l.source || l.sounds.empty()) return;
  l.source->clip = l.sounds[static_cast<size_t>(random().range(0, static_cast<int>(l.sounds.size())))];
  l.source->play();
}

// Stops the running punch sequence (it runs on to its next wait and ends
// there) and starts the next one.
void DemoSparring::restart() {
  stopSequence(punchSequence);
  punchSequence = startSequence(waitForPunch());
}

Sequence DemoSparring::waitForForce() {
  co_await realSeconds(kCheckSeconds);
  Transform* root = links().root;
  if (root && centerpoint && rightpoint && leftpoint) {
    float x = root->position().x;
    if (x < centerpoint->position().x && x < rightpoint->position().x) {
      rightTime = random().range(minTime, maxTime);
      rightSequence = startSequence(walk(FightControl::WalkRight, rightTime));
    }
    x = root->position().x;
    if (x > centerpoint->position().x && x > leftpoint->position().x) {
      leftTime = random().range(minTime, maxTime);
      leftSequence = startSequence(walk(FightControl::WalkLeft, leftTime));
    }
  }
  forceSequence = startSequence(waitForForce());
}

Sequence DemoSparring::walk(FightControl direction, float seconds) {
  press(direction, true);
  co_await realSeconds(seconds);
  press(direction, false);
}

// An attack's start: the hold drawn, the press, its sound.
void DemoSparring::attack(FightControl arm) {
  attacktime = random().range(attackMin, attackMax);
  press(arm, true);
  punchSound();
}

// One cycle: a pause, then an attack (hold drawn, press, sound, hold),
// its release and the next cycle. A cycle that has restarted runs on to
// its next wait: the first one so presses the left attack right after
// releasing the right, and the second presses a random arm it never
// releases (a later cycle of that arm does).
Sequence DemoSparring::waitForPunch() {
  co_await realSeconds(random().range(kPauseMin, kPauseMax));
  // The opening pair, right then left, each marked done once released.
  const std::pair<bool DemoSparring::*, FightControl> openings[] = {{&DemoSparring::leftUp, FightControl::PunchRight},
                                                                    {&DemoSparring::rightUp, FightControl::PunchLeft}};
  for (const auto& [done, arm] : openings) {
    if (this->*done) continue;
    attack(arm);
    co_await realSeconds(attacktime);
    press(arm, false);
    restart();
    this->*done = true;
  }
  const FightControl arm = random().range(1, 3) == 1 ? FightControl::PunchRight : FightControl::PunchLeft;
  attack(arm);
  co_await realSeconds(attacktime);
  press(arm, false);
  restart();
}

void DemoSparring::reflect(Reflect<DemoSparring>& r) {
  r.field("minTime", &DemoSparring::minTime)
      .range(0, GameLimits::kLongestWait)
      .field("maxTime", &DemoSparring::maxTime)
      .range(0, GameLimits::kLongestWait)
      .field("rightTime", &DemoSparring::rightTime)
      .range(0, GameLimits::kLongestWait)
      .field("leftTime", &DemoSparring::leftTime)
      .range(0, GameLimits::kLongestWait)
      .field("attacktime", &DemoSparring::attacktime)
      .range(0, GameLimits::kLongestWait)
      .field("attackMin", &DemoSparring::attackMin)
      .range(0, GameLimits::kLongestWait)
      .field("attackMax", &DemoSparring::attackMax)
      .range(0, GameLimits::kLongestWait)
      .field("centerpoint", &DemoSparring::centerpoint)
      .field("leftpoint", &DemoSparring::leftpoint)
      .field("rightpoint", &DemoSparring::rightpoint)
      .field("inmenu", &DemoSparring::inmenu)
      .field("rightUp", &DemoSparring::rightUp)
      .field("leftUp", &DemoSparring::leftUp);
}

}  // namespace rr
