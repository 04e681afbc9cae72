// The match record: what the stored preferences carry of a match from one
// fight scene load to the next. Its mode ("whatplayer": 1 Red against the
// computer fighter, 2 two people), the number of the fight within it
// ("roundint", from 0), each side's wins ("score1int" Red's, "score2int"
// Blue's) and the side that won it ("Whowin"). This is the one place that
// reads and writes them; the menu, the match controller, the hit detectors,
// the button and pad routers, the sparring fighters and autoplay ask it.
// Every read goes to the store (a write is seen by the next read at once),
// so nothing here is kept between scenes.
#pragma once

#include <string_view>

#include "matchstate/side.h"

namespace rr::matchrecord {

// Fights a side must win to take the match.
inline constexpr int kWinsForMatch = 5;

// The stored mode; a value other than 1 or 2 is kept as it is (the game
// then plays neither mode's fight).
int mode();
void setMode(int mode);

// A new match: the fight number and both sides' wins back to 0 (the mode
// and the winner stay).
void clear();

// The number of the current fight within the match, from 0 (a stored
// match that cannot go on starts a new one first, as for wins).
int fightNumber();
void setFightNumber(int n);

// Fights won by a side in the current match. A match under way has at most
// kWinsForMatch - 1 wins a side; a stored pair outside that (a side at five
// whose winner scene never came, both at five, a count below zero or past
// five: a hand-edited or damaged file) is no match to go on with, so it
// starts a new match (fight number and both sides' wins back to 0), with
// one warning. The fifth win is stored as it is made, for the 1.5 s before
// the winner scene clears it.
int wins(Side side);
void setWins(Side side, int wins);

// The side that won the last match as stored: 1 Red, 2 Blue (any other
// value is no side). Every fight's start stores Red, so a match that is
// left unfinished shows Red in the winner scene's reading.
int winner();
void setWinner(Side side);

// The score of the last match won, kept for the winner scene: the match's
// own counters start again before it loads.
int finalWins(Side side);
void setFinalScore(int redWins, int blueWins);

// The mode a fight scene is made for: 1 for "3_singlePlayer", 2 for
// "2_twoPlayer", 0 for any other scene.
int modeOfScene(std::string_view scene);
// A run started in a fight scene by its name plays the mode the scene is
// made for: when the stored mode is another, a fresh match of the scene's
// mode starts (fight number and wins 0), as the menu's play buttons do; a
// stored match of the same mode goes on. Nothing happens for another scene.
void startInScene(std::string_view scene);

}  // namespace rr::matchrecord
