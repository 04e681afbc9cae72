// The fight scenes' own sounds, added to the clip library after the game's
// common set. Content names them:
//   count3 count2 count1   the countdown's stages (1 s each: a stage lasts its
//                          clip), a drum hit under a call that rises 3 → 1
//   countFight             the "fight!" stage (1.5 s): a bright chord stab
// Synthesis is deterministic: every run makes the same samples.
#pragma once

namespace rr {

void addFightSounds();

}  // namespace rr
