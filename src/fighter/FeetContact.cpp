#include "fighter/FeetContact.h"

#include "fighter/TovController.h"

namespace rr {

void FeetContact::onStart() { resetRot = transform().rotation(); }

void FeetContact::onFrame() {
  if (isbot) return;
  if (Tov_Player && (Tov_Player->inKick_L1 || Tov_Player->inKick_R1)) transform().setRotation(resetRot);
}

void FeetContact::reflect(Reflect<FeetContact>& r) {
  // botController is filled by the computer fighter's content once that class exists.
  r.field("resetRot", &FeetContact::resetRot)
      .field("Tov_Player", &FeetContact::Tov_Player)
      .field("ppofparticle", &FeetContact::ppofparticle)
      .field("isbot", &FeetContact::isbot);
}

}  // namespace rr
