/*
 * Runs the key page as a small state machine around `waiting_`: -1 when idle, else the index in
 * keys::kBindings whose next key is awaited. choose() starts a wait, onFrame() offers the keys
 * that went down to keys::bind(), and wait(-1) ends it. wait() also informs the key module and the
 * menu navigation, so the three change together. The stored preferences are the source of truth:
 * labels and vibration icons are read back from them, not from copies kept here.
 */
#include "controls/controlsPage.h"

#include <map>

#include "controls/key_bindings.h"
#include "frame/prefkeys.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/services/feedback.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
// An object that content left empty is skipped.
void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void controlsPage::onStart() { reload(); }

void controlsPage::reload() {
  setRumbleEnabled(prefkeys::vibrationOnOffInt.read() == 1);
  showVibration();
  refresh();
}

void controlsPage::onFrame() {
  // The settings panel closed over the open page (Escape in a fight): the
  // page closes too, so the panel opens on its own box next time.
  if (page && page->activeSelf() && !page->activeInHierarchy()) close();
  // Repeated in every frame the page is hidden, so a wait cannot outlive the page. Repeating it
  // does no harm, because setCapturing() notes the tick only when a wait really ends.
  if (!page || !page->activeInHierarchy()) {
    wait(-1);
    return;
  }
  if (waiting_ >= 0) {
    for (const std::string& key : Input::keysWentDown()) {
      const keys::Binding& b = keys::kBindings[static_cast<size_t>(waiting_)];
      // Tested before bind(), which would refuse Escape as reserved and leave the page waiting.
      if (key == "escape") {
        say(keys::describe(b) + " stays " + keys::displayName(keys::bound(b)));
        wait(-1);
        break;
      }
      // Taken before bind() stores the new key: rebindLive() needs the old one to find the fields
      // that hold it.
      const std::string was = keys::bound(b);
      const keys::BindResult r = keys::bind(b, key);
      switch (r.kind) {
        case keys::BindResult::Bound:
          keys::rebindLive(Engine::get(), {{was, key}});
          say(keys::describe(b) + ": " + keys::displayName(key));
          wait(-1);
          break;
        case keys::BindResult::Unchanged:
          say(keys::describe(b) + " stays " + keys::displayName(key));
          wait(-1);
          break;
        // The refusals from here on do not call wait(-1), so the player can try another key at
        // once.
        case keys::BindResult::Clash:
          say(keys::displayName(key) + " is " + keys::describe(*r.other) + " already");
          break;
        case keys::BindResult::Reserved: say(keys::displayName(key) + " is the game's own; choose another key"); break;
        case keys::BindResult::NotAKey: break;
      }
      break;  // one key a frame
    }
  }
  refresh();
}

void controlsPage::wait(int index) {
  waiting_ = index;
  keys::setCapturing(index >= 0);
  // The key pressed is the binding's, not a move through the menu.
  UiSystem::get().setKeyNavigation(index < 0);
}

// The capture flag and the key navigation live outside this object; destroyed in mid-wait, it
// would otherwise leave both set for whatever runs next.
void controlsPage::onDestroy() { wait(-1); }

// Covers only indices present in both lists and skips empty entries. It runs each frame, so a text
// is set only when it differs.
void controlsPage::refresh() {
  for (size_t i = 0; i < keyTexts.size() && i < keys::kBindings.size(); ++i) {
    if (!keyTexts[i]) continue;
    std::string t = static_cast<int>(i) == waiting_ ? "…" : keys::displayName(keys::bound(keys::kBindings[i]));
    if (t != keyTexts[i]->text) keyTexts[i]->setText(std::move(t));
  }
}

void controlsPage::say(std::string text) {
  if (message && message->text != text) message->setText(std::move(text));
}

void controlsPage::open() {
  wait(-1);
  show(settingsBox, false);
  show(page, true);
  say("Choose a key, then press the new one");
  refresh();
}

void controlsPage::close() {
  wait(-1);
  show(page, false);
  show(settingsBox, true);
}

void controlsPage::choose(int index) {
  // An index out of range leaves a wait in progress as it is; a valid one moves the wait to the
  // new binding.
  if (index < 0 || index >= static_cast<int>(keys::kBindings.size())) return;
  wait(index);
  say("Press a key for " + keys::describe(keys::kBindings[static_cast<size_t>(index)]) + " (Esc keeps it)");
  refresh();
}

void controlsPage::resetKeys() {
  std::map<std::string, std::string> change;
  // Built before resetAll(), while bound() still gives the old keys. With right punch on "e" and
  // its default "w", the map gets e -> w, and rebindLive() turns fields holding "e" back to "w".
  for (const keys::Binding& b : keys::kBindings) change[keys::bound(b)] = b.pref->def;
  keys::resetAll();
  keys::rebindLive(Engine::get(), change);
  wait(-1);
  say("Every key is back to its default");
  refresh();
}

void controlsPage::showVibration() {
  const bool on = prefkeys::vibrationOnOffInt.read() == 1;
  show(vibrationOn, on);
  show(vibrationOff, !on);
}

void controlsPage::vibrateOff() {
  // Stored first, because showVibration() reads the preference back to choose the icon.
  prefkeys::vibrationOnOffInt.write(0);
  setRumbleEnabled(false);
  showVibration();
}

void controlsPage::vibrateOn() {
  prefkeys::vibrationOnOffInt.write(1);
  setRumbleEnabled(true);
  showVibration();
}

void controlsPage::reflect(Reflect<controlsPage>& r) {
  using T = controlsPage;
  r.field("page", &T::page)
      .field("settingsBox", &T::settingsBox)
      .field("vibrationOn", &T::vibrationOn)
      .field("vibrationOff", &T::vibrationOff)
      .field("keyTexts", &T::keyTexts)
      .field("message", &T::message)
      .method("open", &T::open)
      .method("close", &T::close)
      .method("resetKeys", &T::resetKeys)
      .method("vibrateOff", &T::vibrateOff)
      .method("vibrateOn", &T::vibrateOn)
      .method("reload", &T::reload)
      .method("chooseBack1", &T::chooseBack1)
      .method("chooseForward1", &T::chooseForward1)
      .method("choosePunchLeft1", &T::choosePunchLeft1)
      .method("choosePunchRight1", &T::choosePunchRight1)
      .method("chooseBack2", &T::chooseBack2)
      .method("chooseForward2", &T::chooseForward2)
      .method("choosePunchLeft2", &T::choosePunchLeft2)
      .method("choosePunchRight2", &T::choosePunchRight2);
}

}  // namespace rr
