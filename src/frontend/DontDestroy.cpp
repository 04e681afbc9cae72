#include "frontend/DontDestroy.h"

#include "frame/names.h"
#include "platform/core/engine.h"

namespace rr {

void DontDestroy::onCreate() {
  Engine& e = Engine::get();
  if (!dontdest) {
    dontdest = this;
    e.dontDestroyOnLoad(&object());
  } else if (dontdest != this) {
    // A scene that holds a music object was loaded again: this copy goes at
    // the end of the frame.
    e.destroy(&object());
  }
  // Every instance, the copy too (for its one frame), starts its music when
  // a fight scene had stopped it.
  if (!AudioBegin) {
    if (music) music->play();
    AudioBegin = true;
  }
}

void DontDestroy::onFrame() {
  const std::string& scene = Engine::get().activeSceneName();
  if (scene == names::kSceneSinglePlayer || scene == names::kSceneTwoPlayer) {
    if (music) music->stop();
    AudioBegin = false;
    audioplay = false;
  }
  if (scene == names::kSceneMainMenu && !AudioBegin) {
    if (music) music->play();
    AudioBegin = true;
  }
  if (scene == names::kSceneWinner && !AudioBegin) {
    if (music) music->play();
    AudioBegin = true;
    audioplay = true;
  }
}

// The registered instance goes only with the whole game (or a test's engine
// reset): the next music object starts as at launch.
void DontDestroy::onDestroy() {
  if (dontdest != this) return;
  dontdest = nullptr;
  AudioBegin = true;
}

void DontDestroy::reflect(Reflect<DontDestroy>& r) {
  r.field("audioplay", &DontDestroy::audioplay).field("music", &DontDestroy::music);
}

}  // namespace rr
