// The hit detector on a player fighter's head or torso (ImpactDetector). It
// knows both opponents a Red detector may have: Blue's player fighter in a
// two-player match, the computer fighter in a one-player match (the stored
// mode, read at the first frame). Its punch effect goes at the contact point
// and moves with the struck part, a knock-out hit leaves blood there, each
// side has a feedback set of its own for a punch and for a knock-out hit,
// and a "GetBRing" volume pushes its fighter back into the ring.
#pragma once

#include "combat/impact_detector.h"

namespace rr {

class botController;

class ImpactContact : public ImpactDetector {
 public:
  ImpactContact() : ImpactDetector({/*effectAtContact=*/true, /*pushesBackIntoRing=*/true, /*logsThrow=*/false}) {}

  FeedbackEffects* PunchFeedbacks = nullptr;   // Red takes a punch
  FeedbackEffects* PunchFeedbacks2 = nullptr;  // Blue takes a punch
  FeedbackEffects* DeadFeedbacks = nullptr;    // Red's knock-out hit
  FeedbackEffects* DeadFeedbacks2 = nullptr;   // Blue's knock-out hit
  SceneObject* bloodTemplate = nullptr;        // copied at a knock-out hit
  TovController* Tov_Player = nullptr;         // the struck fighter (the one this is mounted on)
  TovController* Player2 = nullptr;            // Blue, two-player scene
  botController* botPlayer = nullptr;          // the computer fighter, one-player scene
  int whatPlay = 0;                            // match mode, read at the first frame

  void onStart() override;
  static void reflect(Reflect<ImpactContact>& r);

 protected:
  FighterBody* struck() const override;
  bool bluePunches() const override;
  Effects effects() const override;
};

}  // namespace rr
