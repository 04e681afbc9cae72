// The stored preference keys, each with its one kind and the default every
// reader passes. A key can only be read and written with its own kind.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace rr {

struct IntPref {
  const char* key;
  int def;
  int read() const { return Prefs::get().getInt(key, def); }
  void write(int v) const { Prefs::get().setInt(key, v); }
};

// A float setting also has the range the game can use: a value that a
// damaged or hand-edited file left outside it (or not a number at all)
// reads as the default, with a warning, rather than freezing the game (speed
// 0), dividing by zero (mass 0) or blowing up the physics.
struct FloatPref {
  const char* key;
  float def;
  float lo = -std::numeric_limits<float>::infinity();
  float hi = std::numeric_limits<float>::infinity();
  float read() const {
    const float v = Prefs::get().getFloat(key, def);
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    log::warn(std::string("stored ") + key + " " + std::to_string(v) + " is out of range; using " +
              std::to_string(def));
    return def;
  }
  void write(float v) const { Prefs::get().setFloat(key, v); }
};

// A key of the keyboard, stored as the number of its position (the USB HID
// usage, which does not change between machines or SDL versions) and read
// back as the game's key name. A missing key reads as the default; a number
// that names no key (a damaged or hand-edited file) reads as the default too,
// with a warning.
struct KeyPref {
  const char* key;
  const char* def;  // a key name
  std::string read() const {
    if (!Prefs::get().hasKey(key)) return def;
    const int code = Prefs::get().getInt(key, 0);
    std::string name = Input::keyNameOfCode(code);
    if (!name.empty() && Input::isKeyName(name)) return name;
    log::warn(std::string("stored ") + key + " " + std::to_string(code) + " names no key; using " + def);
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
// Match mode: 1 one person against the computer fighter, 2 two people.
inline constexpr IntPref whatplayer{"whatplayer", 1};
// Number of the current fight within the match, from 0.
inline constexpr IntPref roundint{"roundint", 0};
// Fights won by Red / by Blue in the current match.
inline constexpr IntPref score1int{"score1int", 0};
inline constexpr IntPref score2int{"score2int", 0};
// Side that won the match: 1 Red, 2 Blue.
inline constexpr IntPref Whowin{"Whowin", 1};
// 1 sound on, 0 sound off.
inline constexpr IntPref soundOnOffInt{"soundOnOffInt", 1};
// Music volume setting; the music plays at this × 0.0015 (at most full volume).
inline constexpr float kMusicVolumePerSetting = 0.0015f;  // the default 50 plays at 0.075
inline constexpr FloatPref whatmusic{"whatmusic", 50, 0, 1 / kMusicVolumePerSetting};
// Game speed: the time scale; physics step = time scale × 0.02 s. Above 4 a
// physics step (0.08 s) is too long for the fighters' joints.
inline constexpr FloatPref whatspeed{"whatspeed", 1, 0.1f, 4};
// Fighter mass setting; each fighter's massforce = 2 ÷ value.
inline constexpr FloatPref whatmass{"whatmass", 3, 0.1f, 100};

// The game's own settings, beside the nine above.
// 1 game controllers rumble when their fighter is struck, 0 never.
inline constexpr IntPref vibrationOnOffInt{"vibrationOnOffInt", 1};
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
}  // namespace prefkeys

}  // namespace rr
