// Health, the decision of a fight, the next fight and the end of the match.
// The match lives in the stored preferences between fights: each fight is a
// fresh load of the fight scene.
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "frame/names.h"
#include "match/gamecontrol.h"
#include "matchstate/match_record.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
constexpr int kWinsForMatch = 5;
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

void gamecontrol::reduceRedHealth(float reduce) {
  health1float = health1float - reduce;
  if (health1Slider) health1Slider->setFillAmount(health1float * kBarPerHealth);
  checkScore();
}

void gamecontrol::reduceBlueHealth(float reduce) {
  health2float = health2float - reduce;
  if (health2Slider) health2Slider->setFillAmount(health2float * kBarPerHealth);
  checkScore();
}

// Red's knock-out is tested first: when both healths are gone in one check,
// Blue wins.
void gamecontrol::checkScore() {
  if (health1float <= 0 && !endFight) {
    if (tovPlayer1) tovPlayer1->ActivateRagdoll();
    show(BlueWinParticle);
    show(finishimObject);
    startBool = false;
    if (tovPlayer1) tovPlayer1->startBool = false;
    if (whatPlayer == 2 && tovPlayer2) tovPlayer2->startBool = false;
    if (whatPlayer == 1 && bot) bot->startBool = false;
    if (isWebGL && buttonPanel) buttonPanel->setActive(false);
    if (winText) winText->setText("Blue wins!");
    show(BlueScores);
    score2int += 1;
    matchrecord::setWins(Side::Blue, score2int);
    endFight = true;
    isp2win = true;
    // A store left at five (a match whose winner scene never came) still ends the match.
    if (score2int >= kWinsForMatch) winall = true;
    if (!winall) scheduleNextFight();
    showStar(StarfullBlue, score2int);
    if (winall) {
      invoke(names::kBluewinner, kWinnerSeconds);
      matchrecord::setWinner(Side::Blue);
    }
    fightDecided(false);
  }
  if (health2float <= 0 && !endFight) {
    startBool = false;
    if (tovPlayer1) tovPlayer1->startBool = false;
    show(redwinParticle);
    show(finishimObject);
    if (whatPlayer == 2 && tovPlayer2) {
      tovPlayer2->ActivateRagdoll();
      tovPlayer2->startBool = false;
    }
    if (whatPlayer == 1 && bot) {
      bot->ActivateRagdoll();
      bot->startBool = false;
    }
    if (isWebGL && buttonPanel) buttonPanel->setActive(false);
    if (winText) winText->setText("Red wins!");
    show(RedScores);
    score1int += 1;
    matchrecord::setWins(Side::Red, score1int);
    endFight = true;
    isp1win = true;
    if (score1int >= kWinsForMatch) winall = true;
    if (!winall) scheduleNextFight();
    showStar(StarfullRed, score1int);
    if (winall) {
      invoke(names::kRedwinner, kWinnerSeconds);
      matchrecord::setWinner(Side::Red);
    }
    fightDecided(true);
  }
}

// The next fight 3 s after the knock-out: nextFight1 in a two-player match,
// nextFight2 in a one-player match.
void gamecontrol::scheduleNextFight() {
  if (whatPlayer == 2) invoke(names::kNextFight1, kNextFightSeconds);
  if (whatPlayer == 1) invoke(names::kNextFight2, kNextFightSeconds);
}

// The decision as the event stream tells it.
void gamecontrol::fightDecided(bool redWon) {
  const char* winner = redWon ? "red" : "blue";
  const double duration = fightStartedAt_ > 0 ? Time::timeAsDouble() - fightStartedAt_ : 0;
  events::emit(
      "fight",
      {{"winner", winner}, {"fight", Roundint}, {"score1", score1int}, {"score2", score2int}, {"duration", duration}});
  if (winall) events::emit("match", {{"winner", winner}, {"fights", Roundint + 1}});
}

// The next fight of the match: the same fight scene again.
void gamecontrol::nextFight1() {
  Roundint += 1;
  matchrecord::setFightNumber(Roundint);
  if (whatPlayer == 1) RestartGame();
  if (whatPlayer == 2) RestartGame2P();
}
void gamecontrol::nextFight2() { nextFight1(); }

// The match is won: the counters start again and the winner scene reads "Whowin".
void gamecontrol::Bluewinner() {
  matchrecord::clear();
  Engine::get().loadScene(names::kSceneWinner);
}
void gamecontrol::Redwinner() { Bluewinner(); }

void gamecontrol::RestartGame() { Engine::get().loadScene(names::kSceneSinglePlayer); }
void gamecontrol::RestartGame2P() { Engine::get().loadScene(names::kSceneTwoPlayer); }

}  // namespace rr
