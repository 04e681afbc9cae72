#include "combat/ImpactContact.h"

#include "combat/hit_rules.h"
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "frame/names.h"
#include "matchstate/match_record.h"
#include "matchstate/match_state.h"
#include "platform/core/engine.h"
#include "platform/services/feedback.h"

namespace rr {

namespace {
constexpr float kRedKnockOut = 1000;  // ten full bars: Red is out at once
constexpr float kPunchEffectSeconds = 2;
constexpr float kBloodSeconds = 4;

using combat::pickClip;

void playFeedback(FeedbackEffects* f) {
  if (f) f->play();
}
}  // namespace

void ImpactContact::onStart() {
  whatPlay = matchrecord::mode();
  rb = getComponent<RigidBody>();
  gorunmezcol = Engine::get().find(names::kRingInvisibleCollider);
}

// ---- contacts and triggers ------------------------------------------------------

void ImpactContact::onContactBegin(const Collision& c) {
  if (!Tov_Player || !Tov_Player->startBool) return;
  const std::string& tag = c.otherTag();
  auto counted = [&] {
    if (!c.contacts.empty()) hitPosition = c.contacts.front().point;
  };
  // Red struck by Blue (two players) or by the computer fighter (one player).
  if (redSide && whatPlay == 2 && tag == names::kTagBlueHand && Player2 &&
      (Player2->inPunchRight2 || Player2->inPunchLeft2)) {
    counted();
    takeHitRed();
    hitSound();
  }
  if (redSide && whatPlay == 1 && tag == names::kTagBlueHand && botPlayer &&
      (botPlayer->attackl2 || botPlayer->attackr2)) {
    counted();
    takeHitRed();
    hitSound();
  }
  // Blue struck by Red, in either mode.
  if (blueSide && tag == names::kTagRedHand && Player1 && (Player1->inPunchRight1 || Player1->inPunchLeft1)) {
    counted();
    takeHitBlue();
    hitSound();
  }
  // The head on the floor.
  if (head && c.otherLayer() == Engine::get().layerNumber(names::kLayerGround)) {
    if (redSide) deadHit(Side::Red, "floor");
    if (blueSide) deadHit(Side::Blue, "floor");
  }
}

void ImpactContact::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  if (Tov_Player && Tov_Player->startBool && head && o.layer() == Engine::get().layerNumber(names::kLayerOut)) {
    if (redSide) deadHit(Side::Red, "out");
    if (blueSide) deadHit(Side::Blue, "out");
  }
  // Pushed back into the ring, fight running or not; head and torso each push.
  if (o.tag == names::kTagGetBRing && Tov_Player && Tov_Player->bodyRigid && Tov_Player->forceTransform)
    Tov_Player->bodyRigid->addForce(Tov_Player->forceTransform->forward() * Tov_Player->force, ForceMode::Impulse);
}

// ---- hits -------------------------------------------------------------------

void ImpactContact::takeHitRed() { takeHit(Side::Red); }
void ImpactContact::takeHitBlue() { takeHit(Side::Blue); }
void ImpactContact::deadHitRed() { deadHit(Side::Red, "floor"); }
void ImpactContact::deadHitBlue() { deadHit(Side::Blue, "floor"); }
void ImpactContact::healthRedControl() { healthControl(Side::Red); }
void ImpactContact::healthBlueControl() { healthControl(Side::Blue); }

void ImpactContact::reduce(Side side, float amount, const char* cause, const char* hitPart) {
  if (!Tov_Player || !Tov_Player->gamecontrol) return;
  combat::reduceHealth(*Tov_Player->gamecontrol, side == Side::Red, amount, cause, hitPart, Tov_Player->startBool);
}

void ImpactContact::takeHit(Side side) {
  const bool red = side == Side::Red;
  if (soundcalbool && ImpactSource) {
    if (AudioClip* clip = pickClip(Impactsounds)) {
      ImpactSource->clip = clip;
      ImpactSource->play();
    }
  }
  reduce(side, healthFloat, "health", head ? "head" : "body");
  SceneObject* effect = nullptr;
  if (punchParticle)
    effect = &Engine::get().instantiate(*punchParticle, hitPosition, punchParticle->transform().rotation(),
                                        &object().transform());
  playFeedback(red ? PunchFeedbacks : PunchFeedbacks2);
  push(forcepunchfloat, 1);
  if (effect) Engine::get().destroy(effect, kPunchEffectSeconds);
  healthControl(side);
}

void ImpactContact::deadHit(Side side, const char* cause) {
  const bool red = side == Side::Red;
  // Red's knock-out hit empties the bar ten times over; Blue's costs a punch.
  reduce(side, red ? kRedKnockOut : healthFloat, cause, nullptr);
  SceneObject* blood = nullptr;
  if (bloodTemplate) blood = &Engine::get().instantiate(*bloodTemplate, hitPosition, transform().rotation());
  push(forcepunchfloat, 1);
  if (blood) Engine::get().destroy(blood, kBloodSeconds);
  healthControl(side);
  playFeedback(red ? DeadFeedbacks : DeadFeedbacks2);
}

void ImpactContact::healthControl(Side side) {
  if (!Tov_Player || !Tov_Player->gamecontrol) return;
  const MatchState& m = *Tov_Player->gamecontrol;
  if ((side == Side::Red ? m.health1float : m.health2float) <= 0) deadForce();
}

void ImpactContact::push(float strength, float upScale) {
  const Vec3 f = transform().forward(), u = transform().up();
  if (Tov_Player && Tov_Player->rigid0) {
    Tov_Player->rigid0->addForce(-f * strength, ForceMode::VelocityChange);
    Tov_Player->rigid0->addForce(u * (strength * upScale), ForceMode::VelocityChange);
  }
  if (rb) rb->addForce(-f * strength, ForceMode::VelocityChange);
}

void ImpactContact::deadForce() {
  push(deadPunchFloat, 3);
  // The ring's walls stop holding anyone: the thrown fighter may fly out.
  if (gorunmezcol) gorunmezcol->setActive(false);
}

void ImpactContact::hitSound() {
  if (!Tov_Player || !Tov_Player->SoundSource || Tov_Player->SoundSource->isPlaying()) return;
  AudioClip* clip = pickClip(Tov_Player->Hits);
  if (!clip) return;
  Tov_Player->SoundSource->clip = clip;
  Tov_Player->SoundSource->play();
}

void ImpactContact::reflect(Reflect<ImpactContact>& r) {
  using T = ImpactContact;
  r.field("PunchFeedbacks", &T::PunchFeedbacks)
      .field("PunchFeedbacks2", &T::PunchFeedbacks2)
      .field("DeadFeedbacks", &T::DeadFeedbacks)
      .field("DeadFeedbacks2", &T::DeadFeedbacks2)
      .field("deadPunchFloat", &T::deadPunchFloat)
      .field("forcepunchfloat", &T::forcepunchfloat)
      .field("healthFloat", &T::healthFloat)
      .field("redSide", &T::redSide)
      .field("blueSide", &T::blueSide)
      .field("head", &T::head)
      .field("punchParticle", &T::punchParticle)
      .field("bloodTemplate", &T::bloodTemplate)
      .field("Tov_Player", &T::Tov_Player)
      .field("Player1", &T::Player1)
      .field("Player2", &T::Player2)
      .field("botPlayer", &T::botPlayer)
      .field("soundcalbool", &T::soundcalbool)
      .field("ImpactSource", &T::ImpactSource)
      .field("Impactsounds", &T::Impactsounds)
      .method("takeHitRed", &T::takeHitRed)
      .method("takeHitBlue", &T::takeHitBlue)
      .method("deadHitRed", &T::deadHitRed)
      .method("deadHitBlue", &T::deadHitBlue)
      .method("healthRedControl", &T::healthRedControl)
      .method("healthBlueControl", &T::healthBlueControl);
}

}  // namespace rr
