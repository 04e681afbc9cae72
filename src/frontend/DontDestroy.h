// The background music object "BgPlayMusic": one instance lives across every
// scene load and starts or stops its music by the name of the active scene.
// The music stops in the fight scenes and starts again in the main menu and
// the winner scene; music that the winner scene started plays on into the
// menu without a break (`audioplay`, which the menu controller reads).
#pragma once

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class DontDestroy : public Component {
 public:
  // Cleared while a fight scene has stopped the music, set again when this
  // component starts it.
  static inline bool AudioBegin = true;
  // The one registered instance.
  static inline DontDestroy* dontdest = nullptr;
  bool audioplay = false;  // the winner scene started the music
  AudioSource* music = nullptr;

  void onCreate() override;
  void onFrame() override;
  void onDestroy() override;
  static void reflect(Reflect<DontDestroy>& r);
};

}  // namespace rr
