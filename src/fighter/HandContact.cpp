/*
 * Lists the fist's fields for content to set by name; nothing here acts on them.
 */
#include "fighter/HandContact.h"

#include "fighter/TovController.h"

namespace rr {

void HandContact::reflect(Reflect<HandContact>& r) {
  r.field("Tov_Player", &HandContact::Tov_Player)
      .field("Left", &HandContact::Left)
      .field("hasJoint", &HandContact::hasJoint);
}

}  // namespace rr
