/*
 * Keeps three copies of each slider setting in step: the stored preference, the field and the
 * slider. firstFrame and getSettings load the store into fields and sliders, onFrame copies
 * sliders into fields while the panel is open, and saveSettings writes the fields out. Sound has
 * no slider: its buttons change field and store together, then mute or unmute the sources that
 * collect has gathered.
 */
#include "frontend/settingsPanel.h"

#include <algorithm>

#include "frame/names.h"
#include "frame/prefkeys.h"
#include "match/timeControl.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
constexpr float kPassStep = 0.1f;    // each pass of the first frame adds this
// In single precision 0.1f added three times rounds to exactly 0.3f, so the >= test is met on the
// third pass; check this again if either number changes.
constexpr float kPassesDone = 0.3f;  // three passes
constexpr float kPassSeconds = 0.1f;
// The most a speed of 1 may be shown as (fakeMult; content: 1, "1.00").
constexpr float kMostShownPerSpeed = 100;

// A null link is skipped, so a scene may leave out panels it does not use.
void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

// ---- collecting and applying the sound state ---------------------------------

void settingsPanel::collect() {
  Engine& e = Engine::get();
  // Hidden objects' sources count too: they are in the scene and may be shown later.
  for (AudioSource* s : e.findComponents<AudioSource>(true)) {
    // Compared by id, not by pointer, because a new source may be given the address of one that
    // has gone.
    if (std::find(audioIds_.begin(), audioIds_.end(), s->id()) != audioIds_.end()) continue;
    allAudios.push_back(s);
    audioIds_.push_back(s->id());
  }
}

// The pointer is only compared until its id proves the source still exists, and only then
// followed. This needs allAudios and audioIds_ to stay the same length and order, so change them
// together.
void settingsPanel::setMuted(bool muted) {
  Engine& e = Engine::get();
  for (size_t i = 0; i < allAudios.size(); ++i)
    if (e.componentById(audioIds_[i]) == allAudios[i]) allAudios[i]->mute = muted;
}

// Any stored value other than 1 counts as sound off.
void settingsPanel::showSoundState() {
  if (soundOnOffInt == 1) {
    show(off, false);
    show(on, true);
    setMuted(false);
  } else {
    setMuted(true);
    show(on, false);
    show(off, true);
  }
}

// A setting of 100 gives a volume of 0.15. The background music is touched only in the menu, where
// firstFrame looks it up.
void settingsPanel::setMusicVolume(float setting) {
  if (music) music->volume = setting * prefkeys::kMusicVolumePerSetting;
  if (inmenu && ddSource) ddSource->volume = setting * prefkeys::kMusicVolumePerSetting;
}

// ---- steps ------------------------------------------------------------------------

void settingsPanel::onStart() {
  show(eraseButton, inmenu);
  show(eraseDialog, false);
  startSequence(firstFrame());
}

// Reads the stored settings, puts them on the sliders and the music, and
// applies the sound state three times, 0.1 s and a frame apart, so that
// sources that come alive just after the scene starts are caught too.
Sequence settingsPanel::firstFrame() {
  // The counter is a registered field, so content may have set it; a start above 0 would cut
  // passes short.
  counter = 0;
  soundOnOffInt = prefkeys::soundOnOffInt.read();
  musicVolume = prefkeys::whatmusic.read();
  gameSpeed = prefkeys::whatspeed.read();
  charactersMass = prefkeys::whatmass.read();
  if (inmenu) {
    SceneObject* bg = Engine::get().find(names::kBgPlayMusic);
    ddSource = bg ? bg->getComponent<AudioSource>() : nullptr;
  }
  if (musicSlider) musicSlider->setValue(musicVolume);
  if (gameSpeedslide) gameSpeedslide->setValue(gameSpeed);
  if (masslider) masslider->setValue(charactersMass);
  setMusicVolume(musicVolume);
  allAudios.clear();
  audioIds_.clear();
  for (;;) {
    counter += kPassStep;
    collect();
    showSoundState();
    co_await seconds(kPassSeconds);
    // Tested after the wait: the passes run with the counter at 0.1, 0.2 and 0.3, and the sequence
    // ends 0.1 s after the third.
    if (counter >= kPassesDone) co_return;
    co_await nextFrame();
  }
}

// While the panel is open the labels and the music follow the sliders.
void settingsPanel::onFrame() {
  // While the panel is closed the fields keep their loaded values, whatever the sliders show.
  if (!inSettingsBool) return;
  // Without a slider the field keeps its stored value and the label still shows it.
  if (musicSlider) musicVolume = musicSlider->value();
  if (musicText) musicText->setNumber(musicVolume, "F0");
  setMusicVolume(musicVolume);
  if (gameSpeedslide) gameSpeed = gameSpeedslide->value();
  // Only the label uses the scaled figure; gameSpeed itself is what gets stored.
  fakeSpeed = gameSpeed * fakeMult;
  if (speedText) speedText->setNumber(fakeSpeed, "F2");
  if (masslider) charactersMass = masslider->value();
  if (massText) massText->setNumber(charactersMass, "F2");
}

// ---- actions ----------------------------------------------------------------------

void settingsPanel::getSettings() {
  musicVolume = prefkeys::whatmusic.read();
  gameSpeed = prefkeys::whatspeed.read();
  charactersMass = prefkeys::whatmass.read();
  soundOnOffInt = prefkeys::soundOnOffInt.read();
  if (musicSlider) musicSlider->setValue(musicVolume);
  if (gameSpeedslide) gameSpeedslide->setValue(gameSpeed);
  if (masslider) masslider->setValue(charactersMass);
  collect();
  showSoundState();
  // From the next frame onFrame copies the sliders into the fields, so they must hold the stored
  // values by now or old positions would replace them.
  inSettingsBool = true;
}

// Writes the fields, not the sliders. menuControl::startMatch calls this even if the panel was
// never opened, so it relies on firstFrame having loaded the fields.
void settingsPanel::saveSettings() {
  prefkeys::soundOnOffInt.write(soundOnOffInt);
  prefkeys::whatmusic.write(musicVolume);
  prefkeys::whatspeed.write(gameSpeed);
  prefkeys::whatmass.write(charactersMass);
  inSettingsBool = false;
}

void settingsPanel::soundon() {
  show(off, true);
  show(on, false);
  // The field changes along with the store, since saveSettings writes the field back when the
  // panel closes.
  soundOnOffInt = 0;
  prefkeys::soundOnOffInt.write(0);
  // Collecting first brings in sources created since the last pass, which would otherwise stay
  // audible.
  collect();
  setMuted(true);
}

void settingsPanel::soundoff() {
  show(on, true);
  show(off, false);
  soundOnOffInt = 1;
  prefkeys::soundOnOffInt.write(1);
  collect();
  setMuted(false);
}

// Stores no slider values itself; that is left to saveSettings.
void settingsPanel::goMenu() {
  timeControl::FindTime();
  show(pausePanel, false);
  show(healthPanel, false);
  Engine::get().loadScene(names::kSceneMainMenu);
}

// Clears the store only: fields and sliders keep their old values until getSettings runs.
void settingsPanel::deleteAll() { Prefs::get().deleteAll(); }

// Sets both halves of the dialog each time, because an earlier erase leaves the answers hidden and
// the closing button shown.
void settingsPanel::askErase() {
  show(eraseDialog, true);
  show(eraseAsk, true);
  show(eraseDone, false);
  if (eraseText)
    eraseText->setText(
        "Erase all data?\nSound, music, speed, mass, vibration and every key go back to their first values.");
}

void settingsPanel::eraseConfirmed() {
  deleteAll();
  // Reloads the fields right after erasing; otherwise the next saveSettings would write the old
  // values back.
  getSettings();
  show(eraseAsk, false);
  show(eraseDone, true);
  if (eraseText)
    eraseText->setText(
        "All data erased.\nSound, music, speed, mass, vibration and every key are back to their first values.");
}

void settingsPanel::closeErase() { show(eraseDialog, false); }

void settingsPanel::reflect(Reflect<settingsPanel>& r) {
  using T = settingsPanel;
  // The strings are the names content refers to, so renaming a member must not change its string.
  // deleteAll is registered as "delete", which C++ does not allow as a method name.
  r.field("music", &T::music)
      .field("on", &T::on)
      .field("off", &T::off)
      .field("musicText", &T::musicText)
      .field("speedText", &T::speedText)
      .field("massText", &T::massText)
      .field("soundOnOffInt", &T::soundOnOffInt)
      .range(0, 1)
      .field("inSettingsBool", &T::inSettingsBool)
      .field("musicVolume", &T::musicVolume)
      .range(prefkeys::whatmusic.lo, prefkeys::whatmusic.hi)
      .field("gameSpeed", &T::gameSpeed)
      .range(prefkeys::whatspeed.lo, prefkeys::whatspeed.hi)
      .field("charactersMass", &T::charactersMass)
      .range(prefkeys::whatmass.lo, prefkeys::whatmass.hi)
      .field("musicSlider", &T::musicSlider)
      .field("gameSpeedslide", &T::gameSpeedslide)
      .field("masslider", &T::masslider)
      .field("inmenu", &T::inmenu)
      .field("ddSource", &T::ddSource)
      .field("pausePanel", &T::pausePanel)
      .field("healthPanel", &T::healthPanel)
      .field("fakeSpeed", &T::fakeSpeed)
      .range(0, prefkeys::whatspeed.hi * kMostShownPerSpeed)
      .field("fakeMult", &T::fakeMult)
      .range(0, kMostShownPerSpeed)
      .field("counter", &T::counter)
      .range(0, 1)
      .field("eraseButton", &T::eraseButton)
      .field("eraseDialog", &T::eraseDialog)
      .field("eraseAsk", &T::eraseAsk)
      .field("eraseDone", &T::eraseDone)
      .field("eraseText", &T::eraseText)
      .method("getSettings", &T::getSettings)
      .method("saveSettings", &T::saveSettings)
      .method("soundon", &T::soundon)
      .method("soundoff", &T::soundoff)
      .method("goMenu", &T::goMenu)
      .method("delete", &T::deleteAll)
      .method("askErase", &T::askErase)
      .method("eraseConfirmed", &T::eraseConfirmed)
      .method("closeErase", &T::closeErase);
}

}  // namespace rr
