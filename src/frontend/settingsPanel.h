// The settings panel of the main menu (`inmenu`) and of the fight scenes:
// sound on or off (mutes or unmutes every audio source in the scene), the
// music volume (live while the panel is open: value × 0.0015), the game
// speed (the time scale, applied when the panel closes) and the fighters'
// mass (2 ÷ value, applied by the fight). It reads the stored settings when
// it opens (`getSettings`) and stores the sliders when it closes
// (`saveSettings`); the sound buttons store their value at once. (Quitting
// the game stores speed 1: the game speed applier, match/timeControl.h,
// lives through every scene.)
//
// The on/off pair is named by what it shows: `soundon` is the action of the
// control shown while sound is on (it turns sound off), `soundoff` turns it on.
//
// ERASE ALL DATA (`eraseButton`, the main menu's panel only: a fight would
// lose the match it plays) asks first: `askErase` opens `eraseDialog` with
// the question and its two answers (`eraseAsk`); `eraseConfirmed` erases
// every stored preference, puts the panel's controls back to the first
// values and says what it did, with one button to close (`eraseDone`);
// `closeErase` closes the dialog either way.
#pragma once

#include <cstdint>
#include <vector>

#include "matchstate/settings_form.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class AudioSource;
class UiSlider;
class UiText;

class settingsPanel : public SettingsForm {
 public:
  AudioSource* music = nullptr;  // follows the music slider
  SceneObject* on = nullptr;     // shown while sound is on
  SceneObject* off = nullptr;    // shown while sound is off
  UiText* musicText = nullptr;
  UiText* speedText = nullptr;
  UiText* massText = nullptr;
  int soundOnOffInt = 0;        // 1 sound on, 0 off
  bool inSettingsBool = false;  // the panel is open: the frame step mirrors the sliders
  float musicVolume = 0;
  float gameSpeed = 0;
  float charactersMass = 0;
  UiSlider* musicSlider = nullptr;
  UiSlider* gameSpeedslide = nullptr;
  UiSlider* masslider = nullptr;
  bool inmenu = false;                 // the main menu's panel
  AudioSource* ddSource = nullptr;     // the persistent background music (menu only)
  SceneObject* pausePanel = nullptr;   // fight scenes
  SceneObject* healthPanel = nullptr;  // fight scenes
  float fakeSpeed = 0;                 // the speed as shown: gameSpeed × fakeMult
  float fakeMult = 0;                  // designer
  // Every audio source found so far; entries whose source has gone are kept
  // and skipped.
  std::vector<AudioSource*> allAudios;
  float counter = 0;                   // progress of the first-frame passes
  SceneObject* eraseButton = nullptr;  // ERASE ALL DATA: shown in the menu's panel only
  SceneObject* eraseDialog = nullptr;  // the question over the panel
  SceneObject* eraseAsk = nullptr;     // its two answers
  SceneObject* eraseDone = nullptr;    // the button that closes it once erased
  UiText* eraseText = nullptr;         // the question, then what was done

  void onStart() override;
  void onFrame() override;

  void getSettings() override;
  void saveSettings() override;
  void soundon();   // turns sound off
  void soundoff();  // turns sound on
  void goMenu();
  void deleteAll();  // the panel's "delete": erases every stored preference
  void askErase();
  void eraseConfirmed();
  void closeErase();

  static void reflect(Reflect<settingsPanel>& r);

 private:
  std::vector<uint64_t> audioIds_;  // ids of allAudios, to tell a gone source
  Sequence firstFrame();
  void collect();
  void setMuted(bool muted);
  void showSoundState();
  void setMusicVolume(float setting);
};

}  // namespace rr
