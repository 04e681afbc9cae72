/*
 * Hands the fighters a person would steer over to brains, in two steps joined by the match record.
 * startMatch stores the mode a scene stands for; attach reads the stored mode to pick the fighters
 * and name their opponents. In a run that opens in a fight scene, startMatch therefore has to come
 * first.
 */
#include "autoplay/autoplay.h"

#include "autoplay/autoplay_brain.h"
#include "fighter/TovController.h"
#include "frame/names.h"
#include "matchstate/match_record.h"
#include "matchstate/match_state.h"
#include "platform/content/loader.h"
#include "platform/core/engine.h"
#include "touch/buttonmanager.h"

namespace rr::autoplay {

namespace {
constexpr const char* kPrefab = "autoplay";
}

void startMatch(std::string_view scene) {
  const int mode = matchrecord::modeOfScene(scene);
  // Leaving before clear() keeps the stored record intact when the scene has no mode.
  if (mode == 0) return;
  matchrecord::clear();
  matchrecord::setMode(mode);
}

void attach(Engine& engine, ContentLibrary& content) {
  // findComponents sees the loaded objects before they come alive.
  if (engine.findComponents<MatchState>().empty()) return;
  const int mode = matchrecord::mode();
  buttonmanager* router = nullptr;
  if (auto routers = engine.findComponents<buttonmanager>(); !routers.empty()) router = routers.front();
  for (TovController* f : engine.findComponents<TovController>()) {
    // Mode 1 lets only playerint 1 through, mode 2 lets 1 and 2.
    if (f->menubool || !(f->playerint == 1 || (f->playerint == 2 && mode == 2))) continue;
    // The opponent: Blue or the computer fighter for Red, Red for Blue.
    const char* other = f->playerint == 2 ? names::kBodyP1 : (mode == 2 ? names::kBodyP2 : names::kBodyBot);
    SceneObject* opponent = engine.find(other);
    SceneObject& o = content.instantiatePrefab(engine, kPrefab);
    o.name = f->playerint == 1 ? "AutoplayRed" : "AutoplayBlue";
    if (auto* b = o.getComponent<AutoplayBrain>()) {
      b->fighter = f;
      // With a null opponent the brain's onFrame returns at once and presses nothing.
      b->opponent = opponent ? &opponent->transform() : nullptr;
      b->buttons = router;
    }
  }
}

}  // namespace rr::autoplay
