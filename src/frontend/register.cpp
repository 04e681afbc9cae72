#include "frontend/register.h"

#include "frontend/match_starter.h"
#include "frontend/tarafmove.h"
#include "frontend/winner_board.h"

namespace rr {

void registerFrontendComponents() {
  registerComponent<winnerBoard>("winnerBoard");
  registerComponent<matchStarter>("matchStarter");
  registerComponent<tarafmove>("tarafmove");
}

}  // namespace rr
