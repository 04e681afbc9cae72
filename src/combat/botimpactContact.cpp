/*
 * Tells the shared hit detector which fighter is struck and which effects to play.
 */
#include "combat/botimpactContact.h"

#include "fighter/botController.h"
#include "platform/services/feedback.h"

namespace rr {

FighterBody* botimpactContact::struck() const { return bot; }

ImpactDetector::Effects botimpactContact::effects() const {
  // With no knock-out set for either side, a punch that empties the bar still plays the punch set;
  // botdeadFeedbacks follows from deadForce.
  return {{botpunchFeedbacks, botpunchFeedbacks}, {nullptr, nullptr}, botdeadFeedbacks, nullptr};
}

void botimpactContact::reflect(Reflect<botimpactContact>& r) {
  using T = botimpactContact;
  r.inherit<ImpactDetector>()
      .field("botpunchFeedbacks", &T::botpunchFeedbacks)
      .field("botdeadFeedbacks", &T::botdeadFeedbacks)
      .field("bot", &T::bot);
}

}  // namespace rr
