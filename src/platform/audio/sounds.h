// The game's sounds and music, synthesised at start-up into the clip library
// (punches, swings, grunts, countdown, bell, energy, click, crowd, music).
#pragma once

namespace rr {
void buildSoundLibrary();
}
