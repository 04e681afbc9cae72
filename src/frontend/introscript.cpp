#include "frontend/introscript.h"

#include <optional>
#include <vector>

#include "frame/names.h"
#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"

namespace rr {

namespace {
constexpr float kPanelSeconds = 0.4f;  // between the panels
constexpr float kLogoSeconds = 3.1f;   // the logo's sound, then the menu

// Every stored key goes but the player's own settings: a launch starts a
// fresh match (mode, fight number, scores, winner at their defaults) and at
// normal speed, and keeps the sound, music and mass the player chose.
void eraseAllButSettings() {
  Prefs& p = Prefs::get();
  const std::optional<int> sound =
      p.hasKey(prefkeys::soundOnOffInt.key) ? std::optional<int>(prefkeys::soundOnOffInt.read()) : std::nullopt;
  std::vector<std::pair<const FloatPref*, float>> kept;
  for (const FloatPref* f : {&prefkeys::whatmusic, &prefkeys::whatmass})
    if (p.hasKey(f->key)) kept.emplace_back(f, p.getFloat(f->key, f->def));
  p.deleteAll();
  if (sound) prefkeys::soundOnOffInt.write(*sound);
  for (auto& [f, v] : kept) f->write(v);
}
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
