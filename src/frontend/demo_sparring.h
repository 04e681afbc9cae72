// The brain of a sparring fighter in the main menu and the winner scene. It
// presses and releases the fighter's controls as on-screen buttons would:
//   position loop  every 0.1 s it looks where the fighter's root stands and,
//                  past a mark, walks it back towards the centre for a
//                  random time;
//   punch loop     after a short random pause it attacks with one arm,
//                  holds it for a random time, releases it and starts over.
//                  A scene's first two attacks are right, then left; later
//                  ones take a random arm.
// Every wait is in real time: the demonstration keeps its pace whatever the
// game speed. The Red brain (`menu_char_control`) and the Blue one
// (`menu_char_control2`) differ only in the fighter's player, their field
// names and when their punches are heard; this template holds the shared
// behaviour, each class a table of what differs.
#pragma once

#include <vector>

#include "fighter/TovController.h"
#include "matchstate/match_record.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"
#include "platform/math/mathf.h"

namespace rr {

// The fighter's press handlers one brain uses (player 1's or player 2's).
struct SparringControls {
  void (TovController::*rightDown)();
  void (TovController::*rightUp)();
  void (TovController::*leftDown)();
  void (TovController::*leftUp)();
  void (TovController::*attackRDown)();
  void (TovController::*attackRUp)();
  void (TovController::*attackLDown)();
  void (TovController::*attackLUp)();
};

// `Self` gives: kControls, kSide (the "Whowin" value whose fighter is heard
// in the winner scene) and fighter(), root(), winner(), source(), sounds()
// over its own named fields.
template <class Self>
class DemoSparring : public Component {
 public:
  float minTime = 0;  // a walk lasts between these (seconds)
  float maxTime = 0;
  float rightTime = 0;   // the latest right walk's time
  float leftTime = 0;    // the latest left walk's time
  float attacktime = 0;  // the latest attack's hold
  float attackMin = 0;   // an attack is held between these (seconds)
  float attackMax = 0;
  Transform* centerpoint = nullptr;  // the stage's centre
  Transform* leftpoint = nullptr;    // beyond it (and the centre), walk left
  Transform* rightpoint = nullptr;   // below it (and the centre), walk right
  SequenceHandle forceSequence, rightSequence, leftSequence, punchSequence;
  bool inmenu = false;   // the main menu's brain: every punch is heard
  bool rightUp = false;  // the opening left attack has been released
  bool leftUp = false;   // the opening right attack has been released

  void onStart() override {
    forceSequence = this->startSequence(waitForForce());
    self().winner() = matchrecord::winner();
    punchSequence = this->startSequence(waitForPunch());
  }

  static void reflect(Reflect<DemoSparring>& r) {
    r.field("minTime", &DemoSparring::minTime)
        .field("maxTime", &DemoSparring::maxTime)
        .field("rightTime", &DemoSparring::rightTime)
        .field("leftTime", &DemoSparring::leftTime)
        .field("attacktime", &DemoSparring::attacktime)
        .field("attackMin", &DemoSparring::attackMin)
        .field("attackMax", &DemoSparring::attackMax)
        .field("centerpoint", &DemoSparring::centerpoint)
        .field("leftpoint", &DemoSparring::leftpoint)
        .field("rightpoint", &DemoSparring::rightpoint)
        .field("inmenu", &DemoSparring::inmenu)
        .field("rightUp", &DemoSparring::rightUp)
        .field("leftUp", &DemoSparring::leftUp);
  }

 protected:
  DemoSparring() = default;
  DemoSparring(const DemoSparring& o) : Component(o) { copyDesignerValues(o); }

 private:
  static constexpr float kCheckSeconds = 0.1f;  // the position loop's period
  static constexpr float kPauseMin = 0.1f;      // the pause before each attack
  static constexpr float kPauseMax = 0.2f;

  Self& self() { return static_cast<Self&>(*this); }

  void copyDesignerValues(const DemoSparring& o) {
    minTime = o.minTime;
    maxTime = o.maxTime;
    attackMin = o.attackMin;
    attackMax = o.attackMax;
    centerpoint = o.centerpoint;
    leftpoint = o.leftpoint;
    rightpoint = o.rightpoint;
    inmenu = o.inmenu;
  }

  void press(void (TovController::*handler)()) {
    if (TovController* f = self().fighter()) (f->*handler)();
  }

  // The fighter of the side that won the match is heard in the winner
  // scene; both are in the menu.
  void punchSound() {
    if (self().winner() != Self::kSide && !inmenu) return;
    AudioSource* src = self().source();
    const std::vector<AudioClip*>& clips = self().sounds();
    if (!src || clips.empty()) return;
    src->clip = clips[static_cast<size_t>(random().range(0, static_cast<int>(clips.size())))];
    src->play();
  }

  // Stops the running punch sequence (it runs on to its next wait and ends
  // there) and starts the next one.
  void restart() {
    this->stopSequence(punchSequence);
    punchSequence = this->startSequence(waitForPunch());
  }

  Sequence waitForForce() {
    co_await realSeconds(kCheckSeconds);
    Transform* root = self().root();
    if (root && centerpoint && rightpoint && leftpoint) {
      float x = root->position().x;
      if (x < centerpoint->position().x && x < rightpoint->position().x) {
        rightTime = random().range(minTime, maxTime);
        rightSequence = this->startSequence(waitforRight());
      }
      x = root->position().x;
      if (x > centerpoint->position().x && x > leftpoint->position().x) {
        leftTime = random().range(minTime, maxTime);
        leftSequence = this->startSequence(waitforLeft());
      }
    }
    forceSequence = this->startSequence(waitForForce());
  }

  Sequence waitforRight() {
    press(Self::kControls.rightDown);
    co_await realSeconds(rightTime);
    press(Self::kControls.rightUp);
  }

  Sequence waitforLeft() {
    press(Self::kControls.leftDown);
    co_await realSeconds(leftTime);
    press(Self::kControls.leftUp);
  }

  // One cycle: a pause, then an attack (hold drawn, press, sound, hold),
  // its release and the next cycle. A cycle that has restarted runs on to
  // its next wait: the first one so presses the left attack right after
  // releasing the right, and the second presses a random arm it never
  // releases (a later cycle of that arm does).
  Sequence waitForPunch() {
    const SparringControls& c = Self::kControls;
    co_await realSeconds(random().range(kPauseMin, kPauseMax));
    if (!leftUp) {
      attacktime = random().range(attackMin, attackMax);
      press(c.attackRDown);
      punchSound();
      co_await realSeconds(attacktime);
      press(c.attackRUp);
      restart();
      leftUp = true;
    }
    if (!rightUp) {
      attacktime = random().range(attackMin, attackMax);
      press(c.attackLDown);
      punchSound();
      co_await realSeconds(attacktime);
      press(c.attackLUp);
      restart();
      rightUp = true;
    }
    const int arm = random().range(1, 3);
    if (arm == 1) {
      attacktime = random().range(attackMin, attackMax);
      press(c.attackRDown);
      punchSound();
      co_await realSeconds(attacktime);
      press(c.attackRUp);
      restart();
    }
    if (arm == 2) {
      attacktime = random().range(attackMin, attackMax);
      press(c.attackLDown);
      punchSound();
      co_await realSeconds(attacktime);
      press(c.attackLUp);
      restart();
    }
  }
};

}  // namespace rr
