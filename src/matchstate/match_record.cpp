#include "matchstate/match_record.h"

#include "frame/names.h"
#include "frame/prefkeys.h"
#include "platform/log/log.h"

namespace rr::matchrecord {

namespace {
const IntPref& winsKey(Side side) { return side == Side::Red ? prefkeys::score1int : prefkeys::score2int; }
}  // namespace

int mode() { return prefkeys::whatplayer.read(); }
void setMode(int m) { prefkeys::whatplayer.write(m); }

void clear() {
  prefkeys::roundint.write(0);
  prefkeys::score1int.write(0);
  prefkeys::score2int.write(0);
}

int fightNumber() { return prefkeys::roundint.read(); }
void setFightNumber(int n) { prefkeys::roundint.write(n); }

int wins(Side side) { return winsKey(side).read(); }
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
  if (m == 0 || mode() == m) return;
  log::info(std::string(scene) + " plays a fresh match of its own mode (" + std::to_string(m) + ")");
  clear();
  setMode(m);
}

}  // namespace rr::matchrecord
