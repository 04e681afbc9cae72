// The keys each player walks and punches with, as the player has bound them
// on the settings' controls page (stored under keys of their own, see
// frame/prefkeys.h), and how they reach the fighters.
//
// A fighter reads its keys from its fields (`back1` ... `punchRight2`), which
// content fills with the game's default keys. Binding a key replaces that
// default key wherever a fighter's field holds it: Red's right punch "w"
// becomes "e" in `punchRight1`, and also in `punchRight2` of a one-player
// Red, whose second set of fields content leaves at the class's keys (so
// "w" there punches too). A field that content set to some other key keeps
// it. This runs for every player fighter of a scene as it loads (not the
// menu's sparring fighters), before any --set override.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>

#include "frame/prefkeys.h"

namespace rr {

class Engine;
class TovController;

namespace keys {

struct Binding {
  const char* id;      // the fighter field it stands for: "back1", ... "punchRight2"
  int player;          // 1 Red, 2 Blue
  const char* action;  // "walk left", "walk right", "left punch", "right punch"
  const KeyPref* pref;
};

// Red's four, then Blue's: walk left (`back`), walk right (`forward`), left
// and right punch.
inline constexpr size_t kBindingCount = 8;
extern const std::array<Binding, kBindingCount> kBindings;
// A key for each binding, in the order of kBindings.
using Keys = std::array<std::string, kBindingCount>;

// The binding of a fighter field name, or null.
const Binding* find(const std::string& id);
// The key bound now: the stored one, or the default. A stored key the rule
// refuses (a hand-edited or damaged file: one that names no key, one of the
// game's own, one that another binding has) reads as the default, with one
// warning; where two bindings have one key, a binding on its default keeps
// it, else the first of kBindings does.
std::string bound(const Binding& b);
Keys boundKeys();
// "Red's right punch".
std::string describe(const Binding& b);
// How the game writes a key for a player: "Z", "←", "LEFT SHIFT".
std::string displayName(const std::string& key);

// Keys a binding may not take: Escape pauses, F11 and F12 are the window's.
bool reserved(const std::string& key);

struct BindResult {
  enum Kind { Bound, Unchanged, Clash, Reserved, NotAKey } kind;
  const Binding* other = nullptr;  // the binding a clashing key already has
};
// The rule a binding's key must pass, on the controls page and in the
// stored bindings alike: a key's name, none of the game's own, and none
// that another binding has in `now`. Bound when it passes (whether or not
// it is `b`'s key already), else why not.
BindResult check(const Binding& b, const std::string& key, const Keys& now);
// Binds `key` to `b` and stores it, unless the rule refuses it.
BindResult bind(const Binding& b, const std::string& key);
// Every binding back to its default (stored as such).
void resetAll();

// Replaces each default key in the fighter's key fields by the key bound
// for it now.
void applyTo(TovController& fighter);
// applyTo every player fighter in the engine (menu sparring fighters aside).
void applyToScene(Engine& engine);
// A rebinding while a scene runs: each of the player fighters' key fields
// that holds a key of `oldToNew` takes its new key (all at once, so a swap
// stays a swap).
void rebindLive(Engine& engine, const std::map<std::string, std::string>& oldToNew);

// While the controls page waits for a key (and in the tick it took one) the
// keyboard is the page's: Escape then keeps a key instead of pausing or
// continuing the fight.
void setCapturing(bool waiting);
bool capturing();

// A text with "{back1}" ... "{punchRight2}" in it, each replaced by the
// display name of the key bound now.
std::string fill(const std::string& format);

}  // namespace keys
}  // namespace rr
