/*
 * Reads the stored winner once, at start, and shows one object while hiding the other; any value
 * but 2 counts as Red.
 */
#include "frontend/winner_board.h"

#include "frame/prefkeys.h"

namespace rr {

void winnerBoard::onStart() {
  const bool blue = prefkeys::Whowin.read() == 2;
  if (redWon) redWon->setActive(!blue);
  if (blueWon) blueWon->setActive(blue);
}

void winnerBoard::reflect(Reflect<winnerBoard>& r) {
  r.field("redWon", &winnerBoard::redWon).field("blueWon", &winnerBoard::blueWon);
}

}  // namespace rr
