/*
 * Takes the foot's rotation once in onStart and writes it back in onFrame while either kick flag
 * is set, so one leg's kick holds this foot too; a bot's foot is skipped.
 */
#include "fighter/FeetContact.h"

#include "fighter/TovController.h"
#include "fighter/botController.h"

namespace rr {

void FeetContact::onStart() { resetRot = transform().rotation(); }

void FeetContact::onFrame() {
  if (isbot) return;
  if (Tov_Player && (Tov_Player->inKick_L1 || Tov_Player->inKick_R1)) transform().setRotation(resetRot);
}

void FeetContact::reflect(Reflect<FeetContact>& r) {
  r.field("resetRot", &FeetContact::resetRot)
      .field("Tov_Player", &FeetContact::Tov_Player)
      .field("botController", &FeetContact::botController)
      .field("ppofparticle", &FeetContact::ppofparticle)
      .field("isbot", &FeetContact::isbot);
}

}  // namespace rr
