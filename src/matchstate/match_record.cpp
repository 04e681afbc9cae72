#include "matchstate/match_record.h"

#include "frame/prefkeys.h"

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

}  // namespace rr::matchrecord
