// What both hit detectors (the player fighters' ImpactContact, the computer
// fighter's botimpactContact) do the same way: lower a side's health through
// the match controller with the hit and knock-out lines of the event stream,
// and pick a clip of a list.
#pragma once

#include <vector>

namespace rr {

class AudioClip;
class MatchState;

namespace combat {

// Lowers Red's (`red`) or Blue's health by `amount`. A counted punch
// (`hitPart` "head" or "body") writes its hit line first; when this decides
// the fight (the struck fighter's `startBool` was set and is cleared by the
// decision) a knock-out line with `cause` follows.
void reduceHealth(MatchState& m, bool red, float amount, const char* cause, const char* hitPart,
                  const bool& struckStartBool);

// A clip picked uniformly at random; nullptr for an empty list.
AudioClip* pickClip(const std::vector<AudioClip*>& clips);

}  // namespace combat
}  // namespace rr
