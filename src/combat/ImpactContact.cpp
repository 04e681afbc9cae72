#include "combat/ImpactContact.h"

#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "matchstate/match_record.h"
#include "platform/services/feedback.h"

namespace rr {

void ImpactContact::onStart() {
  whatPlay = matchrecord::mode();
  ImpactDetector::onStart();
}

FighterBody* ImpactContact::struck() const { return Tov_Player; }

// Blue is the second player in a two-player match, the computer fighter in a
// one-player match (which punches while its brain holds an attack).
bool ImpactContact::bluePunches() const {
  if (whatPlay == 2) return Player2 && (Player2->inPunchRight2 || Player2->inPunchLeft2);
  if (whatPlay == 1) return botPlayer && (botPlayer->attackl2 || botPlayer->attackr2);
  return false;
}

ImpactDetector::Effects ImpactContact::effects() const {
  return {{PunchFeedbacks, PunchFeedbacks2}, {DeadFeedbacks, DeadFeedbacks2}, nullptr, bloodTemplate};
}

void ImpactContact::reflect(Reflect<ImpactContact>& r) {
  using T = ImpactContact;
  r.inherit<ImpactDetector>()
      .field("PunchFeedbacks", &T::PunchFeedbacks)
      .field("PunchFeedbacks2", &T::PunchFeedbacks2)
      .field("DeadFeedbacks", &T::DeadFeedbacks)
      .field("DeadFeedbacks2", &T::DeadFeedbacks2)
      .field("bloodTemplate", &T::bloodTemplate)
      .field("Tov_Player", &T::Tov_Player)
      .field("Player2", &T::Player2)
      .field("botPlayer", &T::botPlayer);
}

}  // namespace rr
