// The two sides of a fight. Red is player 1 and faces +x; Blue is player 2
// (the second player or the computer fighter) and faces -x. Code that does
// the same for both sides takes a Side rather than being written twice.
#pragma once

namespace rr {

enum class Side { Red = 1, Blue = 2 };

// The player number of a side (1 Red, 2 Blue), as content and the stored
// preferences count them.
constexpr int playerOf(Side s) { return static_cast<int>(s); }
constexpr Side otherSide(Side s) { return s == Side::Red ? Side::Blue : Side::Red; }
// "red" or "blue", as the event stream names a side.
constexpr const char* sideName(Side s) { return s == Side::Red ? "red" : "blue"; }

}  // namespace rr
