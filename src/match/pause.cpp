// Pause and continue, and the settings panel over a paused fight. Pausing
// stops the fighters at once and game time (and physics) a tenth of a second
// later; music and sounds play on. Continuing starts the fighters again and
// sets the time scale to 1; the controls that continue call setTime after
// it, which puts back the stored speed and the physics step. The music and
// mass settings are applied when the panel closes (music) and 0.2 s after
// the fight continues (both); the mass also from the first frame of every
// fight.
#include "bot/botControl.h"
#include "controls/key_bindings.h"
#include "fighter/fighter_body.h"
#include "frame/names.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "match/timeControl.h"
#include "matchstate/settings_form.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace rr {

namespace {
constexpr float kPauseSeconds = 0.1f;      // from the pause to time scale 0
constexpr float kEscapeSeconds = 0.1f;     // from the Escape key to pause or continue
constexpr float kSettingsSeconds = 0.2f;   // from continue to the music and mass settings
constexpr float kMassForcePerSetting = 2;  // massforce = 2 ÷ mass setting

void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void gamecontrol::pauseFight() {
  show(pausebuttonGame, false);
  startBool = false;
  ispause = true;
  isGamePaused = true;
  setFightersRunning(false);
  show(pausePanel, true);
  if (isWebGL) show(buttonPanel, false);
  // One time stop pending at a time; continue cancels it.
  stopSequence(pauseSequence_);
  pauseSequence_ = startSequence(waitForPause());
}

Sequence gamecontrol::waitForPause() {
  co_await seconds(kPauseSeconds);
  Time::setTimeScale(0);
  Time::setFixedDeltaTime(Time::timeScale() * timeControl::kStepPerTimeScale);
}

void gamecontrol::continueFight() {
  // A pause pressed less than 0.1 s ago must not stop time after this.
  stopSequence(pauseSequence_);
  pauseSequence_ = {};
  setCor = startSequence(settingsCor());
  show(pausebuttonGame, true);
  isGamePaused = false;
  startBool = true;
  setFightersRunning(true);
  // The computer fighter's brain takes up its loops again (the ones it has:
  // a continue starts no second copy).
  if (whatPlayer == 1 && easyBrainPlays()) botcontroller->startFight();
  show(pausePanel, false);
  Time::setTimeScale(1);
  if (isWebGL) show(buttonPanel, false);
}

Sequence gamecontrol::settingsCor() {
  co_await seconds(kSettingsSeconds);
  setMusic();
  setMass();
}

// Escape pauses a running fight and continues a paused one; in between (the
// countdown, a decided fight, a scene without a match) it does nothing.
void gamecontrol::escapeKey() {
  // Escape on the controls page keeps the key it was choosing.
  if (Input::getKeyDown(names::kKeyEscape) && !keys::capturing()) escapePressed();
}

// A pad's Start takes this path too.
void gamecontrol::escapePressed() {
  if (startBool) startSequence(waitForEsc1());
  else if (isGamePaused) startSequence(waitForEsc2());
}

Sequence gamecontrol::waitForEsc1() {
  co_await seconds(kEscapeSeconds);
  pauseFight();
}

// Game time stands still while paused, so this wait is in real time. Escape
// over the open settings panel closes it first (storing its values), and the
// fight goes on at the stored speed with physics running again.
Sequence gamecontrol::waitForEsc2() {
  co_await realSeconds(kEscapeSeconds);
  if (settingsPanel && settingsPanel->activeSelf()) closeSettingsPanel();
  continueFight();
  setTime();
}

void gamecontrol::openSettingsPanel() {
  if (settingspanel) settingspanel->getSettings();
  show(settingsPanel, true);
  show(healthPanel, false);
  show(pausePanel, false);
}

void gamecontrol::closeSettingsPanel() {
  if (settingspanel) settingspanel->saveSettings();
  show(settingsPanel, false);
  show(healthPanel, true);
  show(pausePanel, true);
  setMusic();
}

void gamecontrol::setMusic() {
  musicVolume = prefkeys::whatmusic.read();
  if (music) music->volume = musicVolume * prefkeys::kMusicVolumePerSetting;
}

void gamecontrol::setMass() {
  charactersMass = prefkeys::whatmass.read();
  const float f = kMassForcePerSetting / charactersMass;
  for (Side s : {Side::Red, Side::Blue})
    if (FighterBody* fighter = fighterOf(s)) fighter->massforce = f;
}

void gamecontrol::setTime() { timeControl::findtime(); }

}  // namespace rr
