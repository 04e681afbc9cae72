#include "frontend/register.h"

#include "frontend/match_starter.h"
#include "frontend/winner_board.h"

namespace rr {

void registerFrontendComponents() {
  registerComponent<winnerBoard>("winnerBoard");
  registerComponent<matchStarter>("matchStarter");
}

}  // namespace rr
