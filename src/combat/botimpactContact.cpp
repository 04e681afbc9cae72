#include "combat/botimpactContact.h"

#include "combat/hit_rules.h"
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/services/feedback.h"

namespace rr {

namespace {
constexpr float kRedKnockOut = 1000;  // ten full bars: Red is out at once
constexpr float kPunchEffectSeconds = 2;

void playFeedback(FeedbackEffects* f) {
  if (f) f->play();
}
}  // namespace

void botimpactContact::onStart() {
  rb = getComponent<RigidBody>();
  gorunmezcol = Engine::get().find(names::kRingInvisibleCollider);
}

// ---- contacts and triggers ------------------------------------------------------

void botimpactContact::onContactBegin(const Collision& c) {
  if (!bot || !bot->startBool) return;
  // Struck by Red.
  if (blueSide && c.otherTag() == names::kTagRedHand && Player1 && (Player1->inPunchRight1 || Player1->inPunchLeft1)) {
    takeHitBlue();
    hitSound();
  }
  // The head on the floor.
  if (head && c.otherLayer() == Engine::get().layerNumber(names::kLayerGround)) {
    if (redSide) deadHit(true, "floor");
    if (blueSide) deadHit(false, "floor");
  }
}

// Out of the ring; a "GetBRing" volume does nothing to the computer fighter.
void botimpactContact::onTriggerEnter(Collider& other) {
  if (!bot || !bot->startBool || !head) return;
  if (other.object().layer() != Engine::get().layerNumber(names::kLayerOut)) return;
  if (redSide) deadHit(true, "out");
  if (blueSide) deadHit(false, "out");
}

// ---- hits -------------------------------------------------------------------

void botimpactContact::takeHitRed() { takeHit(true); }
void botimpactContact::takeHitBlue() { takeHit(false); }
void botimpactContact::deadHitRed() { deadHit(true, "floor"); }
void botimpactContact::deadHitBlue() { deadHit(false, "floor"); }
void botimpactContact::healthRedControl() { healthControl(true); }
void botimpactContact::healthBlueControl() { healthControl(false); }

void botimpactContact::takeHit(bool red) {
  if (soundcalbool && ImpactSource) {
    if (AudioClip* clip = combat::pickClip(Impactsounds)) {
      ImpactSource->clip = clip;
      ImpactSource->play();
    }
  }
  if (bot && bot->gamecontrol)
    combat::reduceHealth(*bot->gamecontrol, red, healthFloat, "health", head ? "head" : "body", bot->startBool);
  // The effect at this body part, left where it was made.
  if (punchParticle) {
    SceneObject& effect =
        Engine::get().instantiate(*punchParticle, transform().position(), punchParticle->transform().rotation());
    Engine::get().destroy(&effect, kPunchEffectSeconds);
  }
  playFeedback(botpunchFeedbacks);
  push(forcepunchfloat);
  healthControl(red);
}

// Red's costs it the fight at once; the computer fighter's costs one punch.
void botimpactContact::deadHit(bool red, const char* cause) {
  if (bot && bot->gamecontrol)
    combat::reduceHealth(*bot->gamecontrol, red, red ? kRedKnockOut : healthFloat, cause, nullptr, bot->startBool);
  push(forcepunchfloat);
  healthControl(red);
}

void botimpactContact::healthControl(bool red) {
  if (!bot || !bot->gamecontrol) return;
  const MatchState& m = *bot->gamecontrol;
  if ((red ? m.health1float : m.health2float) <= 0) deadForce();
}

void botimpactContact::push(float strength) {
  const Vec3 f = transform().forward(), u = transform().up();
  if (bot && bot->rigid0) {
    bot->rigid0->addForce(-f * strength, ForceMode::VelocityChange);
    bot->rigid0->addForce(u * strength, ForceMode::VelocityChange);
  }
  if (rb) rb->addForce(-f * strength, ForceMode::VelocityChange);
}

void botimpactContact::deadForce() {
  const Vec3 f = transform().forward(), u = transform().up();
  if (bot && bot->rigid0) bot->rigid0->addForce(-f * deadPunchFloat, ForceMode::VelocityChange);
  playFeedback(botdeadFeedbacks);
  if (bot && bot->rigid0) bot->rigid0->addForce(u * (deadPunchFloat * 3), ForceMode::VelocityChange);
  if (rb) rb->addForce(-f * deadPunchFloat, ForceMode::VelocityChange);
  // The ring's walls stop holding anyone: the thrown fighter may fly out.
  if (gorunmezcol) gorunmezcol->setActive(false);
  log::info("dead force");
}

void botimpactContact::hitSound() {
  if (!bot || !bot->SoundSource || bot->SoundSource->isPlaying()) return;
  AudioClip* clip = combat::pickClip(bot->Hits);
  if (!clip) return;
  bot->SoundSource->clip = clip;
  bot->SoundSource->play();
}

void botimpactContact::reflect(Reflect<botimpactContact>& r) {
  using T = botimpactContact;
  r.field("botpunchFeedbacks", &T::botpunchFeedbacks)
      .field("botdeadFeedbacks", &T::botdeadFeedbacks)
      .field("deadPunchFloat", &T::deadPunchFloat)
      .field("forcepunchfloat", &T::forcepunchfloat)
      .field("healthFloat", &T::healthFloat)
      .field("punchParticle", &T::punchParticle)
      .field("redSide", &T::redSide)
      .field("blueSide", &T::blueSide)
      .field("head", &T::head)
      .field("bot", &T::bot)
      .field("soundcalbool", &T::soundcalbool)
      .field("ImpactSource", &T::ImpactSource)
      .field("Impactsounds", &T::Impactsounds)
      .field("Player1", &T::Player1)
      .method("takeHitRed", &T::takeHitRed)
      .method("takeHitBlue", &T::takeHitBlue)
      .method("deadHitRed", &T::deadHitRed)
      .method("deadHitBlue", &T::deadHitBlue)
      .method("healthRedControl", &T::healthRedControl)
      .method("healthBlueControl", &T::healthBlueControl);
}

}  // namespace rr
