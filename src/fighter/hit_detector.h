// A hit detector on a fighter's head or torso, as the fighter holds it. The
// detectors themselves (combat/: the player fighters' ImpactContact, the
// computer fighter's botimpactContact) know the fighters and the rules of a
// hit; a fighter only keeps its two detectors, set by content.
#pragma once

#include "platform/core/object.h"

namespace rr {

class HitDetector : public Component {
 protected:
  HitDetector() = default;
};

}  // namespace rr
