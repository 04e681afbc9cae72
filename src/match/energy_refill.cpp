// Energy bars and the refill of a fighter whose energy counter reached its
// limit. A refill holds the counter at 99 and punching off while the bar
// climbs one whole unit a frame from where it stood; the frame it reads 99
// the fists are solid again, punching returns and the restored sound plays.
// While it runs, that side's panel says "TIRED".
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "match/gamecontrol.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
constexpr float kFull = 99;

// The parts of a fighter a refill touches; Red's counter is punchint, Blue's
// and the computer fighter's punchint2.
struct Refill {
  float& counter;
  bool& limit;
  bool& canPunch;
  Collider* leftHand;
  Collider* rightHand;
  ParticleSystem* stun;
  AudioSource* energySource;
  AudioClip* energyOk;
};

void setHands(const Refill& f, bool trigger) {
  if (f.leftHand) f.leftHand->setTrigger(trigger);
  if (f.rightHand) f.rightHand->setTrigger(trigger);
}

// One frame of a refill; `armsOff` / `armsOn` switch the fighter's arms.
template <class ArmsOff, class ArmsOn>
void refillStep(const Refill& f, UiSlider& bar, bool& refilling, ArmsOff armsOff, ArmsOn armsOn) {
  f.counter = kFull;
  f.limit = false;
  f.canPunch = false;
  armsOff();
  setHands(f, true);
  bar.setValue(bar.value() + 1);
  if (bar.value() == kFull) {
    setHands(f, false);
    refilling = false;
    f.canPunch = true;
    if (f.stun) f.stun->stop();
    armsOn();
    if (f.energySource) {
      f.energySource->clip = f.energyOk;
      f.energySource->play();
    }
  }
}

// A side's "TIRED" label, shown while its refill runs (touched only when it changes).
void showTired(SceneObject* label, bool refilling) {
  if (label && label->activeSelf() != refilling) label->setActive(refilling);
}

Refill of(TovController& t, bool second) {
  return {second ? t.punchint2 : t.punchint,
          second ? t.punchlimitbool2 : t.punchlimitbool,
          t.canPunch,
          t.LeftHandCol,
          t.RightHandCol,
          t.StunParticle,
          t.energySource,
          t.energyOk};
}
}  // namespace

void gamecontrol::energyBars() {
  if (!sliderbool1) {
    if (slider1 && tovPlayer1) slider1->setValue(tovPlayer1->punchint);
  } else {
    refillRed();
  }
  if (!isbot) {
    if (!sliderbool2) {
      if (slider2 && tovPlayer2) slider2->setValue(tovPlayer2->punchint2);
    } else {
      refillBlue();
    }
  } else {
    if (!sliderboolBot) {
      if (sliderBot && bot) sliderBot->setValue(bot->punchint2);
    } else {
      refillBot();
    }
  }
  showTired(redTired, sliderbool1);
  showTired(blueTired, isbot ? sliderboolBot : sliderbool2);
}

void gamecontrol::refillRed() {
  if (!tovPlayer1 || !slider1) return;
  TovController& t = *tovPlayer1;
  refillStep(
      of(t, false), *slider1, sliderbool1, [&t] { t.armdeactiveragdoll(); }, [&t] { t.armactiveragdoll(); });
}

void gamecontrol::refillBlue() {
  if (!tovPlayer2 || !slider2) return;
  TovController& t = *tovPlayer2;
  refillStep(
      of(t, true), *slider2, sliderbool2, [&t] { t.armdeactiveragdoll2(); }, [&t] { t.armactiveragdoll2(); });
}

void gamecontrol::refillBot() {
  if (!bot || !sliderBot) return;
  botController& b = *bot;
  const Refill f{b.punchint2,    b.punchlimitbool2, b.canPunch,     b.LeftHandCol,
                 b.RightHandCol, b.stunparticle,    b.energySource, b.energyOk};
  refillStep(
      f, *sliderBot, sliderboolBot, [&b] { b.armdeactiveragdoll2(); }, [&b] { b.armactiveragdoll2(); });
}

}  // namespace rr
