#include "combat/impact_detector.h"

#include "fighter/TovController.h"
#include "frame/bounds.h"
#include "frame/names.h"
#include "matchstate/match_state.h"
#include "platform/core/engine.h"
#include "platform/log/events.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/services/feedback.h"

namespace rr {

namespace {
constexpr float kRedKnockOut = 1000;  // ten full bars: Red is out at once
constexpr float kPunchEffectSeconds = 2;
constexpr float kBloodSeconds = 4;
constexpr float kThrowUp = 3;  // the knock-out throw goes up three times as hard as back

size_t indexOf(Side s) { return s == Side::Red ? 0 : 1; }

void playFeedback(FeedbackEffects* f) {
  if (f) f->play();
}

// A clip picked uniformly at random; nullptr for an empty list.
AudioClip* pickClip(const std::vector<AudioClip*>& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(random().range(0, static_cast<int>(clips.size())))];
}

const char* handTagOf(Side s) { return s == Side::Red ? names::kTagRedHand : names::kTagBlueHand; }
}  // namespace

void ImpactDetector::onStart() {
  rb = getComponent<RigidBody>();
  gorunmezcol = Engine::get().find(names::kRingInvisibleCollider);
}

// ---- contacts and triggers ------------------------------------------------------

bool ImpactDetector::punches(Side attacker) const {
  if (attacker == Side::Blue) return bluePunches();
  return Player1 && (Player1->inPunchRight1 || Player1->inPunchLeft1);
}

void ImpactDetector::onContactBegin(const Collision& c) {
  FighterBody* f = struck();
  if (!f || !f->startBool) return;
  // A side struck by the other side's punching fist; Red's detectors first.
  for (Side side : {Side::Red, Side::Blue}) {
    const Side attacker = otherSide(side);
    if (!(side == Side::Red ? redSide : blueSide) || c.otherTag() != handTagOf(attacker) || !punches(attacker))
      continue;
    if (!c.contacts.empty()) hitPosition = c.contacts.front().point;
    takeHit(side);
    hitSound();
  }
  // The head on the floor.
  if (head && c.otherLayer() == Engine::get().layerNumber(names::kLayerGround)) {
    if (redSide) deadHit(Side::Red, "floor");
    if (blueSide) deadHit(Side::Blue, "floor");
  }
}

void ImpactDetector::onTriggerEnter(Collider& other) {
  SceneObject& o = other.object();
  FighterBody* f = struck();
  if (f && f->startBool && head && o.layer() == Engine::get().layerNumber(names::kLayerOut)) {
    if (redSide) deadHit(Side::Red, "out");
    if (blueSide) deadHit(Side::Blue, "out");
  }
  // Pushed back into the ring, fight running or not; head and torso each push.
  if (rules_.pushesBackIntoRing && o.tag == names::kTagGetBRing && f && f->bodyRigid && f->forceTransform)
    f->bodyRigid->addForce(f->forceTransform->forward() * f->force, ForceMode::Impulse);
}

// ---- hits -------------------------------------------------------------------

void ImpactDetector::takeHitRed() { takeHit(Side::Red); }
void ImpactDetector::takeHitBlue() { takeHit(Side::Blue); }
void ImpactDetector::deadHitRed() { deadHit(Side::Red, "floor"); }
void ImpactDetector::deadHitBlue() { deadHit(Side::Blue, "floor"); }
void ImpactDetector::healthRedControl() { healthControl(Side::Red); }
void ImpactDetector::healthBlueControl() { healthControl(Side::Blue); }

bool ImpactDetector::reduce(Side side, float amount, const char* cause, const char* hitPart) {
  FighterBody* f = struck();
  if (!f || !f->gamecontrol) return false;
  MatchState& m = *f->gamecontrol;
  const bool red = side == Side::Red;
  if (hitPart) {
    // The health the bar is about to show (the same subtraction the match controller makes).
    const float health = red ? m.health1float : m.health2float;
    events::emit("hit", {{"side", sideName(side)}, {"part", hitPart}, {"health", health - amount}});
  }
  // Deciding a fight stops every fighter: a running fight that stops here
  // ended with this hit.
  const bool wasRunning = f->startBool;
  if (red) m.reduceRedHealth(amount);
  else m.reduceBlueHealth(amount);
  const bool knockedOut = wasRunning && !f->startBool;
  if (knockedOut) events::emit("ko", {{"loser", sideName(side)}, {"cause", cause}});
  return knockedOut;
}

void ImpactDetector::takeHit(Side side) {
  if (soundcalbool && ImpactSource) {
    if (AudioClip* clip = pickClip(Impactsounds)) {
      ImpactSource->clip = clip;
      ImpactSource->play();
    }
  }
  const bool knockedOut = reduce(side, healthFloat, "health", head ? "head" : "body");
  SceneObject* effect = nullptr;
  if (punchParticle) {
    Engine& e = Engine::get();
    const Quat rotation = punchParticle->transform().rotation();
    effect = rules_.effectAtContact ? &e.instantiate(*punchParticle, hitPosition, rotation, &object().transform())
                                    : &e.instantiate(*punchParticle, transform().position(), rotation);
  }
  // The punch that empties the bar is a knock-out: the side's knock-out set
  // (where the detector has one) instead of a punch's.
  const Effects fx = effects();
  FeedbackEffects* knockOut = fx.knockOut[indexOf(side)];
  playFeedback(knockedOut && knockOut ? knockOut : fx.punch[indexOf(side)]);
  push(forcepunchfloat, 1);
  if (effect) Engine::get().destroy(effect, kPunchEffectSeconds);
  healthControl(side);
}

void ImpactDetector::deadHit(Side side, const char* cause) {
  const Effects fx = effects();
  // Red's knock-out hit empties the bar ten times over; Blue's costs a punch.
  reduce(side, side == Side::Red ? kRedKnockOut : healthFloat, cause, nullptr);
  SceneObject* blood = nullptr;
  if (fx.blood) blood = &Engine::get().instantiate(*fx.blood, hitPosition, transform().rotation());
  push(forcepunchfloat, 1);
  if (blood) Engine::get().destroy(blood, kBloodSeconds);
  healthControl(side);
  playFeedback(fx.knockOut[indexOf(side)]);
}

void ImpactDetector::healthControl(Side side) {
  FighterBody* f = struck();
  if (!f || !f->gamecontrol) return;
  const MatchState& m = *f->gamecontrol;
  if ((side == Side::Red ? m.health1float : m.health2float) <= 0) deadForce();
}

void ImpactDetector::push(float strength, float upScale) {
  const Vec3 f = transform().forward(), u = transform().up();
  if (FighterBody* s = struck(); s && s->rigid0) {
    s->rigid0->addForce(-f * strength, ForceMode::VelocityChange);
    s->rigid0->addForce(u * (strength * upScale), ForceMode::VelocityChange);
  }
  if (rb) rb->addForce(-f * strength, ForceMode::VelocityChange);
}

void ImpactDetector::deadForce() {
  push(deadPunchFloat, kThrowUp);
  playFeedback(effects().thrown);
  // The ring's walls stop holding anyone: the thrown fighter may fly out.
  if (gorunmezcol) gorunmezcol->setActive(false);
  if (rules_.logsThrow) log::info("dead force");
}

void ImpactDetector::hitSound() {
  FighterBody* f = struck();
  if (!f || !f->SoundSource || f->SoundSource->isPlaying()) return;
  AudioClip* clip = pickClip(f->Hits);
  if (!clip) return;
  f->SoundSource->clip = clip;
  f->SoundSource->play();
}

void ImpactDetector::reflect(Reflect<ImpactDetector>& r) {
  using T = ImpactDetector;
  r.field("deadPunchFloat", &T::deadPunchFloat)
      .range(0, 50)
      .field("forcepunchfloat", &T::forcepunchfloat)
      .range(0, 20)
      .field("healthFloat", &T::healthFloat)
      .range(0, GameLimits::kMostHealth)
      .field("redSide", &T::redSide)
      .field("blueSide", &T::blueSide)
      .field("head", &T::head)
      .field("punchParticle", &T::punchParticle)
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
