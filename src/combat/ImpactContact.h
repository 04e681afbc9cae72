// The hit detector on a player fighter's head or torso. A contact counts as
// a punch only through the other body's hand tag and the hitting fighter's
// punching flags (no speed or force threshold): it takes health through the
// match controller, pushes the struck fighter back and plays the hit's
// sounds and effects. A head detector also knocks its fighter out when the
// head touches the floor ("Ground") or enters an out-of-ring volume ("Out"):
// Red at once (1000 health), Blue one punch's worth (`healthFloat`). Every
// hit that leaves the side's health at or below 0 gives the knock-out throw.
// Nothing counts unless the struck fighter's fight is running (`startBool`),
// except the push back into the ring of a "GetBRing" volume.
#pragma once

#include <vector>

#include "fighter/hit_detector.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"
#include "platform/physics/physics.h"

namespace rr {

class FeedbackEffects;
class TovController;
class botController;

class ImpactContact : public HitDetector {
 public:
  FeedbackEffects* PunchFeedbacks = nullptr;   // Red takes a punch
  FeedbackEffects* PunchFeedbacks2 = nullptr;  // Blue takes a punch
  FeedbackEffects* DeadFeedbacks = nullptr;    // Red's knock-out hit
  FeedbackEffects* DeadFeedbacks2 = nullptr;   // Blue's knock-out hit
  float deadPunchFloat = 10;                   // knock-out throw, a velocity change
  float forcepunchfloat = 10;                  // push of every hit, a velocity change
  float healthFloat = 10;                      // health one punch takes
  bool redSide = false;                        // mounted on Red's fighter
  bool blueSide = false;                       // mounted on Blue's fighter
  bool head = false;                           // mounted on the head
  SceneObject* gorunmezcol = nullptr;          // the ring's invisible walls, found at the first frame
  SceneObject* punchParticle = nullptr;        // copied at the hit point of every counted punch
  SceneObject* bloodTemplate = nullptr;        // copied at a knock-out hit
  Vec3 hitPosition;                            // first contact point of the last counted punch
  TovController* Tov_Player = nullptr;         // the struck fighter (the one this is mounted on)
  TovController* Player1 = nullptr;            // Red
  TovController* Player2 = nullptr;            // Blue, two-player scene
  botController* botPlayer = nullptr;          // the computer fighter, one-player scene
  bool soundcalbool = false;                   // play an impact sound on every counted punch
  AudioSource* ImpactSource = nullptr;
  std::vector<AudioClip*> Impactsounds;
  int whatPlay = 0;  // match mode, read at the first frame

  void onStart() override;
  void onContactBegin(const Collision& c) override;
  void onTriggerEnter(Collider& other) override;

  void takeHitRed();
  void takeHitBlue();
  void deadHitRed();
  void deadHitBlue();
  void healthRedControl();
  void healthBlueControl();

  static void reflect(Reflect<ImpactContact>& r);

 private:
  RigidBody* rb = nullptr;  // the body part this detector is mounted on

  enum class Side { Red, Blue };
  void takeHit(Side side);
  void deadHit(Side side, const char* cause);
  void healthControl(Side side);
  void deadForce();
  // Back and up along the struck part's axes: root back and up, part back.
  void push(float strength, float upScale);
  void hitSound();
  // Lowers the side's health. A counted punch (`hitPart` "head" or "body")
  // writes its hit line first; a knock-out line follows when this decided the fight.
  void reduce(Side side, float amount, const char* cause, const char* hitPart);
};

}  // namespace rr
