// The settings' controls page and vibration switch, on the settings panel's
// root (always shown). The page (`page`, inside the settings panel so it
// closes with it) lists each player's walk and punch keys as bound now;
// choosing one (its button calls choose<Field>) waits for the next key, which
// is bound to it and stored at once. A key another binding has, Escape, F11
// or F12 is refused, and `message` says why; Escape while waiting keeps the
// key. RESET KEYS binds the default keys again. A fighter already in the
// scene takes a new key at once. While the page is open the settings' own
// box (`settingsBox`) is hidden, and shown again when the page closes.
//
// The vibration switch shows `vibrationOn` while pads rumble and
// `vibrationOff` while they do not; each one's button flips the setting
// (stored as "vibrationOnOffInt").
#pragma once

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace rr {

class UiText;

class controlsPage : public Component {
 public:
  SceneObject* page = nullptr;
  SceneObject* settingsBox = nullptr;   // the settings' own box, hidden while the page is open
  SceneObject* vibrationOn = nullptr;   // shown while pads rumble
  SceneObject* vibrationOff = nullptr;  // shown while they do not
  // The key shown for each binding: Red's walk left, walk right, left and
  // right punch, then Blue's.
  std::vector<UiText*> keyTexts;
  UiText* message = nullptr;

  void onStart() override;
  void onFrame() override;
  void onDestroy() override;
  static void reflect(Reflect<controlsPage>& r);

  void open();
  void close();
  void resetKeys();
  void vibrateOff();
  void vibrateOn();
  // Shows the stored vibration setting and keys again and applies the
  // vibration (after every stored preference was erased).
  void reload();
  // Waits for the key of binding `index` (0..7, as keyTexts).
  void choose(int index);
  int waitingFor() const { return waiting_; }
  void chooseBack1() { choose(0); }
  void chooseForward1() { choose(1); }
  void choosePunchLeft1() { choose(2); }
  void choosePunchRight1() { choose(3); }
  void chooseBack2() { choose(4); }
  void chooseForward2() { choose(5); }
  void choosePunchLeft2() { choose(6); }
  void choosePunchRight2() { choose(7); }

 private:
  int waiting_ = -1;
  void wait(int index);
  void refresh();
  void showVibration();
  void say(std::string text);
};

}  // namespace rr
