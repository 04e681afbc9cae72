// The stored preference keys, each with its one kind, the default every
// reader passes and the range its values lie in. A key can only be read and
// written with its own kind; a stored value outside its range (a hand edit,
// a damaged file) reads as the default, with one warning.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/input/input.h"
#include "platform/prefs/prefs.h"

namespace rr {

struct IntPref {
  const char* key;
  int def;
  int lo, hi;
  int read() const { return Prefs::get().getInt(key, def, lo, hi); }
  void write(int v) const { Prefs::get().setInt(key, v); }
};

// A float setting also has the range the game can use: a value that a
// damaged or hand-edited file left outside it (or not a number at all)
// reads as the default, with a warning, rather than freezing the game (speed
// 0), dividing by zero (mass 0) or blowing up the physics.
struct FloatPref {
  const char* key;
  float def;
  float lo, hi;
  float read() const { return Prefs::get().getFloat(key, def, lo, hi); }
  void write(float v) const { Prefs::get().setFloat(key, v); }
};

// A key of the keyboard, stored as the number of its position (the USB HID
// usage, which does not change between machines or SDL versions) and read
// back as the game's key name. A missing key reads as the default; a number
// that names no key (a damaged or hand-edited file) reads as the default too,
// with one warning. The rules a binding's key must also pass (no key of the
// game's own, none another binding has) are the key bindings' own
// (controls/key_bindings.h), which read the keys through this.
struct KeyPref {
  static constexpr int kKeyCodeTop = 511;  // the highest key position number there is
  const char* key;
  const char* def;  // a key name
  std::string read() const {
    if (!Prefs::get().hasKey(key)) return def;
    const int code = Prefs::get().getInt(key, 0, 1, kKeyCodeTop);
    if (code == 0) return def;  // out of range: the store has warned
    std::string name = Input::keyNameOfCode(code);
    if (!name.empty() && Input::isKeyName(name)) return name;
    Prefs::get().warnRefused(key, std::string("\"") + key + "\" holds " + std::to_string(code) +
                                      ", which names no key; it reads as its default");
    return def;
  }
  // False (and nothing stored) for a name that is no key's.
  bool write(const std::string& name) const {
    const int code = Input::keyCodeOf(name);
    if (code <= 0) return false;
    Prefs::get().setInt(key, code);
    return true;
  }
};

namespace prefkeys {
// The whole int range: for keys whose every value has a defined meaning.
inline constexpr int kAnyInt = -2147483647 - 1, kAnyIntTop = 2147483647;
// Match mode: 1 one person against the computer fighter, 2 two people (any
// other value is a mode the game knows how to ignore).
inline constexpr IntPref whatplayer{"whatplayer", 1, kAnyInt, kAnyIntTop};
// Number of the current fight within the match, from 0 (a match has at
// most nine fights; the bound leaves room and keeps "+ 1" from overflowing).
inline constexpr IntPref roundint{"roundint", 0, 0, 1000};
// Fights won by Red / by Blue in the current match: five wins take it (a
// count past five or below zero is damage, and "+ 1" never overflows).
inline constexpr IntPref score1int{"score1int", 0, 0, 5};
inline constexpr IntPref score2int{"score2int", 0, 0, 5};
// Side that won the match: 1 Red, 2 Blue (any other: no winner shown).
inline constexpr IntPref Whowin{"Whowin", 1, kAnyInt, kAnyIntTop};
// 1 sound on, anything else sound off.
inline constexpr IntPref soundOnOffInt{"soundOnOffInt", 1, kAnyInt, kAnyIntTop};
// Music volume setting; the fight music plays at this × 0.0015 (the top of
// the range is full volume).
inline constexpr float kMusicVolumePerSetting = 0.0015f;  // the default 50 plays at 0.075
inline constexpr FloatPref whatmusic{"whatmusic", 50, 0, 1 / kMusicVolumePerSetting};
// Game speed: the time scale; physics step = time scale × 0.02 s. Only
// the settings' range, 0.5 to 1.5: far below it the game crawls (zero
// would freeze it for good), far above it no fight can be decided (at 4 a
// physics step of 0.08 s is too long for the fighters' joints).
inline constexpr FloatPref whatspeed{"whatspeed", 1, 0.5f, 1.5f};
// Fighter mass setting; each fighter's massforce = 2 ÷ value, so it must
// stay clear of zero.
inline constexpr FloatPref whatmass{"whatmass", 3, 0.1f, 100};

// The game's own settings, beside the nine above.
// The computer fighter's level, chosen after ONE PLAYER: 1 EASY, 2 NORMAL,
// 3 HARD. A first launch plays NORMAL.
inline constexpr IntPref whatlevel{"whatlevel", 2, 1, 3};
// 1 game controllers rumble when their fighter is struck, 0 never.
inline constexpr IntPref vibrationOnOffInt{"vibrationOnOffInt", 1, 0, 1};
// The keys each player walks and punches with (the settings' controls page);
// the defaults are the keys a fight scene gives its fighters, Blue's punches
// on the arrows as the two-player fight has them. Each key stands for one
// field of the fighters (back1 ... punchRight2).
inline constexpr KeyPref keyBack1{"keyBack1", "z"};
inline constexpr KeyPref keyForward1{"keyForward1", "c"};
inline constexpr KeyPref keyPunchLeft1{"keyPunchLeft1", "s"};
inline constexpr KeyPref keyPunchRight1{"keyPunchRight1", "w"};
inline constexpr KeyPref keyBack2{"keyBack2", "left"};
inline constexpr KeyPref keyForward2{"keyForward2", "right"};
inline constexpr KeyPref keyPunchLeft2{"keyPunchLeft2", "down"};
inline constexpr KeyPref keyPunchRight2{"keyPunchRight2", "up"};

// The score of the last match won, Red's and Blue's, for the winner scene
// (the match's own counters start again before it loads).
inline constexpr IntPref finalscore1int{"finalscore1int", 0, 0, 5};
inline constexpr IntPref finalscore2int{"finalscore2int", 0, 0, 5};

// ---- whose each key is ---------------------------------------------------------
// Every key above, with whose it is. This is the one list: a key added to
// the store goes here too.
//   Player  the player's settings: they last from launch to launch (a new
//           launch's PLAY on the intro keeps them) and only ERASE ALL DATA
//           clears them.
//   Match   what carries one match from fight to fight; every PLAY on the
//           intro starts afresh.
//   Run     the game speed: the running game's only (1 again at every quit
//           and at every PLAY on the intro).
enum class Owner { Player, Match, Run };
using AnyPref = std::variant<const IntPref*, const FloatPref*, const KeyPref*>;
struct StoredKey {
  AnyPref pref;
  Owner owner;
  constexpr const char* key() const {
    return std::visit([](auto* p) { return p->key; }, pref);
  }
};
inline constexpr StoredKey kStoredKeys[] = {
    {&whatplayer, Owner::Match},      {&roundint, Owner::Match},        {&score1int, Owner::Match},
    {&score2int, Owner::Match},       {&Whowin, Owner::Match},          {&finalscore1int, Owner::Match},
    {&finalscore2int, Owner::Match},  {&whatspeed, Owner::Run},         {&soundOnOffInt, Owner::Player},
    {&whatmusic, Owner::Player},      {&whatmass, Owner::Player},       {&vibrationOnOffInt, Owner::Player},
    {&keyBack1, Owner::Player},       {&keyForward1, Owner::Player},    {&keyPunchLeft1, Owner::Player},
    {&keyPunchRight1, Owner::Player}, {&keyBack2, Owner::Player},       {&keyForward2, Owner::Player},
    {&keyPunchLeft2, Owner::Player},  {&keyPunchRight2, Owner::Player}, {&whatlevel, Owner::Player},
};

// The keys of the player's settings.
inline std::vector<std::string> playerSettings() {
  std::vector<std::string> out;
  for (const StoredKey& k : kStoredKeys)
    if (k.owner == Owner::Player) out.emplace_back(k.key());
  return out;
}
}  // namespace prefkeys

}  // namespace rr
