// The sound device: opened on its own at start of a windowed run; when no
// device opens the game carries on silently and says so once in the log.
#pragma once

namespace rr {
// Returns false (after one log line) when no device could be opened.
bool startAudioDevice();
void stopAudioDevice();
}  // namespace rr
