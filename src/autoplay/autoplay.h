// Autoplay (--autoplay): every fighter a person would steer is steered by
// the game's own brain (AutoplayBrain) instead, so whole matches play by
// themselves for tuning and statistics. The runtime asks for it at the start
// of the run and on every scene load; without --autoplay none of it is in a
// scene.
//
// A fighter a person steers is a player fighter (TovController) of the
// stored mode: Red alone in a one-player match (the computer fighter keeps
// its own brain), Red and Blue in a two-player match.
#pragma once

#include <string_view>

namespace rr {

class ContentLibrary;
class Engine;

namespace autoplay {

// A run that starts in a fight scene starts a fresh match of the scene's
// mode (matchrecord::modeOfScene), as the menu's play buttons do: fight
// number and scores 0, the mode stored, whatever was stored before. Nothing
// happens for another scene.
void startMatch(std::string_view scene);

// Gives each fighter a person would steer in the loaded (not yet live)
// scene its brain: a copy of the prefab "autoplay", named "AutoplayRed" or
// "AutoplayBlue", wired to the fighter, the opponent's torso and the scene's
// button router. A scene without a match controller gets none.
void attach(Engine& engine, ContentLibrary& content);

}  // namespace autoplay
}  // namespace rr
