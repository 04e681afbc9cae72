#include "frontend/introscript.h"

#include "frame/names.h"
#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"

namespace rr {

namespace {
constexpr float kPanelSeconds = 0.4f;  // between the panels
constexpr float kLogoSeconds = 3.1f;   // the logo's sound, then the menu

// Every stored key goes but the player's own settings (frame/prefkeys.h
// says which those are): a launch starts a fresh match at normal speed and
// keeps the sound, music, mass, vibration and keys the player chose.
void eraseAllButSettings() { Prefs::get().deleteAllBut(prefkeys::playerSettings()); }
}  // namespace

void introscript::playbuttob() {
  eraseAllButSettings();
  if (playbut) playbut->setActive(false);
  startSequence(logobekle());
}

Sequence introscript::logobekle() {
  for (SceneObject* panel : {p1, p2, p3, p4}) {
    if (panel) panel->setActive(true);
    if (panelsound) panelsound->play();
    co_await seconds(kPanelSeconds);
  }
  if (logosound) logosound->play();
  co_await seconds(kLogoSeconds);
  Engine::get().loadScene(names::kMainMenuBuildIndex);
}

void introscript::beklesahne() { Engine::get().loadScene(names::kSceneMainMenuAlias); }

void introscript::reflect(Reflect<introscript>& r) {
  r.field("panelsound", &introscript::panelsound)
      .field("logosound", &introscript::logosound)
      .field("p1", &introscript::p1)
      .field("p2", &introscript::p2)
      .field("p3", &introscript::p3)
      .field("p4", &introscript::p4)
      .field("playbut", &introscript::playbut)
      .method("playbuttob", &introscript::playbuttob)
      .method("beklesahne", &introscript::beklesahne);
}

}  // namespace rr
