/*
 * Keeps the match in the preferences store and holds nothing in memory. Asking for the fight
 * number or a side's wins first runs judge(), which may reset the match; the writers, and the
 * reads of mode, winner and final score, skip that check.
 */
#include "matchstate/match_record.h"

#include <string>

#include "frame/names.h"
#include "frame/prefkeys.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"

namespace rr::matchrecord {

namespace {
const IntPref& winsKey(Side side) { return side == Side::Red ? prefkeys::score1int : prefkeys::score2int; }

// The stored wins judged as a pair, before any part of the match is read.
void judge() {
  Prefs& store = Prefs::get();
  const int red = store.getInt(prefkeys::score1int.key, prefkeys::score1int.def);
  const int blue = store.getInt(prefkeys::score2int.key, prefkeys::score2int.def);
  // With kWinsForMatch at 5, a side may stand at 0 to 4: 4:4 goes on, 5:2 and -1:0 do not.
  auto underWay = [](int w) { return w >= 0 && w < kWinsForMatch; };
  if (underWay(red) && underWay(blue)) return;
  store.warnRefused(prefkeys::score1int.key,
                    "the stored match stands at " + std::to_string(red) + ":" + std::to_string(blue) +
                        " (\"score1int\", \"score2int\"), which no match under way holds; a new match starts");
  clear();
}
}  // namespace

int mode() { return prefkeys::whatplayer.read(); }
void setMode(int m) { prefkeys::whatplayer.write(m); }

void clear() {
  prefkeys::roundint.write(0);
  prefkeys::score1int.write(0);
  prefkeys::score2int.write(0);
}

int fightNumber() {
  // Must come before the read, because a refused pair of wins also sets the fight number to 0.
  judge();
  return prefkeys::roundint.read();
}
void setFightNumber(int n) { prefkeys::roundint.write(n); }

int wins(Side side) {
  judge();
  return winsKey(side).read();
}
// Stores a fifth win unjudged; a call to wins() or fightNumber() after that clears the match.
void setWins(Side side, int w) { winsKey(side).write(w); }

int winner() { return prefkeys::Whowin.read(); }
void setWinner(Side side) { prefkeys::Whowin.write(playerOf(side)); }

int finalWins(Side side) { return (side == Side::Red ? prefkeys::finalscore1int : prefkeys::finalscore2int).read(); }
void setFinalScore(int redWins, int blueWins) {
  prefkeys::finalscore1int.write(redWins);
  prefkeys::finalscore2int.write(blueWins);
}

int modeOfScene(std::string_view scene) {
  if (scene == names::kSceneTwoPlayer) return 2;
  if (scene == names::kSceneSinglePlayer) return 1;
  return 0;
}

void startInScene(std::string_view scene) {
  const int m = modeOfScene(scene);
  // With mode 1 stored at 3:2, the two-player scene starts at 0:0 in mode 2, while the
  // single-player scene keeps 3:2.
  if (m == 0 || mode() == m) return;
  log::info(std::string(scene) + " plays a fresh match of its own mode (" + std::to_string(m) + ")");
  clear();
  setMode(m);
}

}  // namespace rr::matchrecord
