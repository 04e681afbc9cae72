// The stored preference keys, each with its one kind and the default every
// reader passes. A key can only be read and written with its own kind.
#pragma once

#include <cmath>
#include <limits>
#include <string>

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
}  // namespace prefkeys

}  // namespace rr
