// The stored preference keys, each with its one kind and the default every
// reader passes. A key can only be read and written with its own kind.
#pragma once

#include "platform/prefs/prefs.h"

namespace rr {

struct IntPref {
  const char* key;
  int def;
  int read() const { return Prefs::get().getInt(key, def); }
  void write(int v) const { Prefs::get().setInt(key, v); }
};

struct FloatPref {
  const char* key;
  float def;
  float read() const { return Prefs::get().getFloat(key, def); }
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
// Music volume setting; the fight music plays at this × 0.0015.
inline constexpr FloatPref whatmusic{"whatmusic", 50};
// Game speed: the time scale; physics step = time scale × 0.02 s.
inline constexpr FloatPref whatspeed{"whatspeed", 1};
// Fighter mass setting; each fighter's massforce = 2 ÷ value.
inline constexpr FloatPref whatmass{"whatmass", 3};
}  // namespace prefkeys

}  // namespace rr
