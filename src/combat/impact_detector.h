// The hit detector on a fighter's head or torso, one for both fighters. A
// contact counts as a punch only through the other body's hand tag and the
// hitting fighter's punching flags (no speed or force threshold): it takes
// health through the match controller, pushes the struck fighter back and
// plays the hit's sounds and effects. A head detector also knocks its
// fighter out when the head touches the floor ("Ground") or enters an
// out-of-ring volume ("Out"): Red at once (1000 health), Blue one punch's
// worth (`healthFloat`). Every hit that leaves the side's health at or below
// 0 gives the knock-out throw. Nothing counts unless the struck fighter's
// fight is running (`startBool`).
//
// The two content classes are this detector with fields of their own: the
// player fighters' ImpactContact and the computer fighter's
// botimpactContact. What differs between them is data (Rules, Effects) and
// two questions (who is struck, whether Blue punches).
#pragma once

#include <string>
#include <vector>

#include "fighter/hit_detector.h"
#include "matchstate/side.h"
#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/vec.h"
#include "platform/physics/physics.h"

namespace rr {

class FeedbackEffects;
class FighterBody;
class TovController;

class ImpactDetector : public HitDetector {
 public:
  float deadPunchFloat = 10;             // knock-out throw, a velocity change
  float forcepunchfloat = 10;            // push of every hit, a velocity change
  float healthFloat = 10;                // health one punch takes
  bool redSide = false;                  // mounted on Red's fighter
  bool blueSide = false;                 // mounted on Blue's fighter
  bool head = false;                     // mounted on the head
  SceneObject* gorunmezcol = nullptr;    // the ring's invisible walls, found at the first frame
  SceneObject* punchParticle = nullptr;  // copied on every counted punch
  bool soundcalbool = false;             // play an impact sound on every counted punch
  AudioSource* ImpactSource = nullptr;
  std::vector<AudioClip*> Impactsounds;
  TovController* Player1 = nullptr;  // Red: who punches a Blue detector
  Vec3 hitPosition;                  // first contact point of the last counted punch

  void onStart() override;
  void onContactBegin(const Collision& c) override;
  void onTriggerEnter(Collider& other) override;

  void takeHitRed();
  void takeHitBlue();
  void deadHitRed();
  void deadHitBlue();
  void healthRedControl();
  void healthBlueControl();

  static void reflect(Reflect<ImpactDetector>& r);

 protected:
  // How a fighter's detectors differ, fixed by its class.
  struct Rules {
    // The punch effect at the contact point, carried along by the struck
    // part; else at the part's own position, left where it was made.
    bool effectAtContact;
    // A "GetBRing" volume pushes the fighter back into the ring, fight
    // running or not.
    bool pushesBackIntoRing;
    // "dead force" goes to the diagnostic log at the knock-out throw.
    bool logsThrow;
  };
  // The effects a detector plays, from its own fields (any may be empty).
  struct Effects {
    FeedbackEffects* punch[2];  // a counted punch on Red, on Blue
    // A knock-out hit (floor, out) on Red, on Blue, and the punch that
    // empties the side's bar.
    FeedbackEffects* knockOut[2];
    FeedbackEffects* thrown;  // the knock-out throw
    SceneObject* blood;       // copied at the contact point of a knock-out hit
  };

  explicit ImpactDetector(Rules rules) : rules_(rules) {}

  // The fighter this detector is mounted on.
  virtual FighterBody* struck() const = 0;
  // Blue's fist is out (a Red detector counts a blue hand only then).
  virtual bool bluePunches() const = 0;
  virtual Effects effects() const = 0;

 private:
  Rules rules_;
  RigidBody* rb = nullptr;  // the body part this detector is mounted on

  bool punches(Side attacker) const;
  void takeHit(Side side);
  void deadHit(Side side, const char* cause);
  void healthControl(Side side);
  void deadForce();
  // Back and up along the struck part's axes: root back and up, part back.
  void push(float strength, float upScale);
  void hitSound();
  // Lowers the side's health. A counted punch (`hitPart` "head" or "body")
  // writes its hit line first; a knock-out line follows when this decided
  // the fight, and then it returns true.
  bool reduce(Side side, float amount, const char* cause, const char* hitPart);
};

}  // namespace rr
