// The sound device: opened on its own at start of a windowed run; when no
// device opens the game carries on silently and says so once in the log.
// SDL picks the driver (SDL_AUDIODRIVER chooses one: "dummy" plays in real
// time with no output, "disk" writes the mix to SDL_DISKAUDIOFILE).
#pragma once

#include <string>

namespace rr {

// Returns false (after one log line) when no device could be opened. A
// second start while open does nothing and returns true.
bool startAudioDevice();
// Opens the device on a thread of its own (finding out that there is none
// can take a tenth of a second or more) while the game starts; the sounds
// are silent until it is open. updateAudioDevice() puts it in place when it
// is ready (writing the one line if there is none), starts the loops that
// are playing by then (sounds asked for less than a quarter second before
// too), and has every clip made beside the game from then on.
void startAudioDeviceBeside();
// Closes the device (waiting for one being opened beside); `quietly`: a
// start that was refused says nothing of a device that could not open.
void stopAudioDevice(bool quietly = false);
// Applies the sources' volume and mute and the listener volume to the sounds
// playing; the runtime calls it once a frame. Does nothing without a device.
void updateAudioDevice();

struct AudioDeviceInfo {
  bool open = false;
  std::string driver;  // SDL's driver name, e.g. "pulseaudio", "disk"
  int sampleRate = 0;  // of the mix
  int channels = 0;    // interleaved, 32-bit float samples
  int voicesPlaying = 0;
};
AudioDeviceInfo audioDeviceInfo();

}  // namespace rr
