// Health, the decision of a fight, the next fight and the end of the match.
// The match lives in the stored preferences between fights: each fight is a
// fresh load of the fight scene.
#include <algorithm>

#include "fighter/fighter_body.h"
#include "frame/names.h"
#include "match/gamecontrol.h"
#include "matchstate/match_record.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
constexpr float kNextFightSeconds = 3;  // after a knock-out
constexpr float kWinnerSeconds = 1.5f;  // after the knock-out that wins the match
constexpr float kBarPerHealth = 0.01f;  // 100 fills a bar

void show(SceneObject* o) {
  if (o) o->setActive(true);
}
// Star number `score` (from 1) of a row, when the row has it.
void showStar(const std::vector<SceneObject*>& row, int score) {
  if (score >= 1 && static_cast<size_t>(score) <= row.size()) show(row[static_cast<size_t>(score - 1)]);
}
}  // namespace

void gamecontrol::reduceRedHealth(float reduce) { reduceHealth(Side::Red, reduce); }
void gamecontrol::reduceBlueHealth(float reduce) { reduceHealth(Side::Blue, reduce); }

void gamecontrol::reduceHealth(Side side, float reduce) {
  float& health = side == Side::Red ? health1float : health2float;
  health = health - reduce;
  sinceCountedPunch_ = 0;  // the fight goes on: the referee waits again
  if (UiImage* bar = side == Side::Red ? health1Slider : health2Slider) bar->setFillAmount(health * kBarPerHealth);
  checkScore();
}

// Red's knock-out is tested first: when both healths are gone in one check,
// Blue wins.
void gamecontrol::checkScore() {
  if (health1float <= 0 && !endFight) fightWon(Side::Blue);
  if (health2float <= 0 && !endFight) fightWon(Side::Red);
}

void gamecontrol::fightWon(Side winner) {
  const bool red = winner == Side::Red;
  // The loser goes limp, the win shows, and every fighter stops.
  if (FighterBody* loser = fighterOf(otherSide(winner))) loser->ActivateRagdoll();
  show(red ? redwinParticle : BlueWinParticle);
  show(finishimObject);
  startBool = false;
  setFightersRunning(false);
  if (isWebGL && buttonPanel) buttonPanel->setActive(false);
  if (winText) winText->setText(red ? "Red wins!" : "Blue wins!");
  show(red ? RedScores : BlueScores);
  int& score = red ? score1int : score2int;
  // The match record starts no fight with a side at five; held there all
  // the same, so no sixth win is ever shown or stored.
  score = std::min(score + 1, matchrecord::kWinsForMatch);
  matchrecord::setWins(winner, score);
  endFight = true;
  (red ? isp1win : isp2win) = true;
  if (score == matchrecord::kWinsForMatch) winall = true;
  if (!winall) scheduleNextFight();
  showStar(red ? StarfullRed : StarfullBlue, score);
  if (winall) {
    invoke(red ? names::kRedwinner : names::kBluewinner, kWinnerSeconds);
    matchrecord::setWinner(winner);
    matchrecord::setFinalScore(score1int, score2int);  // the winner scene shows it
  }
  fightDecided(winner);
}

// The next fight 3 s after the knock-out: nextFight1 in a two-player match,
// nextFight2 in a one-player match.
void gamecontrol::scheduleNextFight() {
  if (whatPlayer == 2) invoke(names::kNextFight1, kNextFightSeconds);
  if (whatPlayer == 1) invoke(names::kNextFight2, kNextFightSeconds);
}

// The decision as the event stream tells it.
void gamecontrol::fightDecided(Side winner) {
  const char* name = sideName(winner);
  const double duration = fightStartedAt_ > 0 ? Time::timeAsDouble() - fightStartedAt_ : 0;
  events::emit(
      "fight",
      {{"winner", name}, {"fight", Roundint}, {"score1", score1int}, {"score2", score2int}, {"duration", duration}});
  if (winall) events::emit("match", {{"winner", name}, {"fights", Roundint + 1}});
}

// The next fight of the match: the same fight scene again. Both names are
// the delayed calls of the modes.
void gamecontrol::nextFight1() { nextFight(); }
void gamecontrol::nextFight2() { nextFight(); }

void gamecontrol::nextFight() {
  Roundint += 1;
  matchrecord::setFightNumber(Roundint);
  if (whatPlayer == 1) RestartGame();
  if (whatPlayer == 2) RestartGame2P();
}

// The match is won: the counters start again and the winner scene reads
// the stored winner. Both names are the delayed calls of the sides.
void gamecontrol::Bluewinner() { toWinnerScene(); }
void gamecontrol::Redwinner() { toWinnerScene(); }

void gamecontrol::toWinnerScene() {
  matchrecord::clear();
  Engine::get().loadScene(names::kSceneWinner);
}

void gamecontrol::RestartGame() { Engine::get().loadScene(names::kSceneSinglePlayer); }
void gamecontrol::RestartGame2P() { Engine::get().loadScene(names::kSceneTwoPlayer); }

}  // namespace rr
