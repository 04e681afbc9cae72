// The hit detector on the computer fighter's head or torso, the one-player
// fight (ImpactDetector). It knows only Red as an opponent, puts the punch
// effect at its own body part and leaves it there (it keeps no contact
// point), shows no blood, plays one feedback set for every punch and one for
// the knock-out throw, writes "dead force" to the diagnostic log at the
// throw, and gives no push back into the ring.
#pragma once

#include "combat/impact_detector.h"

namespace rr {

class botController;

class botimpactContact : public ImpactDetector {
 public:
  botimpactContact() : ImpactDetector({/*effectAtContact=*/false, /*pushesBackIntoRing=*/false, /*logsThrow=*/true}) {}

  FeedbackEffects* botpunchFeedbacks = nullptr;  // every counted punch, either side
  FeedbackEffects* botdeadFeedbacks = nullptr;   // the knock-out throw
  botController* bot = nullptr;                  // the struck fighter (the one this is mounted on)

  static void reflect(Reflect<botimpactContact>& r);

 protected:
  FighterBody* struck() const override;
  // Its detectors are Blue's: no blue fist counts on them.
  bool bluePunches() const override { return false; }
  Effects effects() const override;
};

}  // namespace rr
