// The hit detector on the computer fighter's head or torso (the one-player
// fight). The rules of damage are the player detector's (ImpactContact):
// a red fist counts only while Red punches, health goes through the match
// controller, every hit pushes the fighter back and up, and a hit that
// empties the side's health throws it. It differs in that it knows only Red
// as an opponent, puts the punch effect at its own body part (not at the
// contact point, which it does not keep), shows no blood, plays one feedback
// for every punch and one for the throw, writes "dead force" to the
// diagnostic log at the throw, and gives no push back into the ring.
#pragma once

#include <vector>

#include "fighter/hit_detector.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/physics/physics.h"

namespace rr {

class FeedbackEffects;
class TovController;
class botController;

class botimpactContact : public HitDetector {
 public:
  FeedbackEffects* botpunchFeedbacks = nullptr;  // every counted punch, either side
  FeedbackEffects* botdeadFeedbacks = nullptr;   // the knock-out throw
  float deadPunchFloat = 10;                     // knock-out throw, a velocity change
  float forcepunchfloat = 10;                    // push of every hit, a velocity change
  float healthFloat = 10;                        // health one punch takes
  SceneObject* gorunmezcol = nullptr;            // the ring's invisible walls, found at the first frame
  SceneObject* punchParticle = nullptr;          // copied at this body part on every counted punch
  bool redSide = false;
  bool blueSide = false;  // set on the computer fighter's detectors
  bool head = false;
  botController* bot = nullptr;  // the struck fighter (the one this is mounted on)
  bool soundcalbool = false;     // play an impact sound on every counted punch
  AudioSource* ImpactSource = nullptr;
  std::vector<AudioClip*> Impactsounds;
  TovController* Player1 = nullptr;  // Red, the only opponent

  void onStart() override;
  void onContactBegin(const Collision& c) override;
  void onTriggerEnter(Collider& other) override;

  void takeHitRed();
  void takeHitBlue();
  void deadHitRed();
  void deadHitBlue();
  void healthRedControl();
  void healthBlueControl();

  static void reflect(Reflect<botimpactContact>& r);

 private:
  RigidBody* rb = nullptr;  // the body part this detector is mounted on

  void takeHit(bool red);
  void deadHit(bool red, const char* cause);
  void healthControl(bool red);
  void deadForce();
  // Back and up along this part's axes: the root back and up, the part back.
  void push(float strength);
  void hitSound();
};

}  // namespace rr
