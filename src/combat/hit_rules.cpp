#include "combat/hit_rules.h"

#include "matchstate/match_state.h"
#include "platform/log/events.h"
#include "platform/math/mathf.h"

namespace rr::combat {

void reduceHealth(MatchState& m, bool red, float amount, const char* cause, const char* hitPart,
                  const bool& struckStartBool) {
  const char* side = red ? "red" : "blue";
  if (hitPart) {
    // The health the bar is about to show (the same subtraction the match controller makes).
    const float health = red ? m.health1float : m.health2float;
    events::emit("hit", {{"side", side}, {"part", hitPart}, {"health", health - amount}});
  }
  // Deciding a fight stops every fighter: a running fight that stops here
  // ended with this hit.
  const bool wasRunning = struckStartBool;
  if (red) m.reduceRedHealth(amount);
  else m.reduceBlueHealth(amount);
  if (wasRunning && !struckStartBool) events::emit("ko", {{"loser", side}, {"cause", cause}});
}

AudioClip* pickClip(const std::vector<AudioClip*>& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(random().range(0, static_cast<int>(clips.size())))];
}

}  // namespace rr::combat
