/*
 * Turns a key press or a call into a freshly reset match.
 */
#include "frontend/match_starter.h"

#include "frame/names.h"
#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace rr {

void matchStarter::onFrame() {
  if (!key.empty() && Input::getKeyDown(key)) play();
}

void matchStarter::play() {
  prefkeys::roundint.write(0);
  prefkeys::score1int.write(0);
  prefkeys::score2int.write(0);
  // Any mode but 1 means two players, here and below: 7 stores 2 and loads the two-player scene.
  prefkeys::whatplayer.write(mode == 1 ? 1 : 2);
  Engine::get().loadScene(mode == 1 ? names::kSceneSinglePlayer : names::kSceneTwoPlayer);
}

void matchStarter::reflect(Reflect<matchStarter>& r) {
  r.field("mode", &matchStarter::mode).field("key", &matchStarter::key).method("play", &matchStarter::play);
}

}  // namespace rr
