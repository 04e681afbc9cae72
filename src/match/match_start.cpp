// The start of a fight scene: the first-frame sequence (arena, mode, wiring,
// the HUD's panels, stored fight number and stars, the advertisements asked
// for, countdown), the start of the fighters 2 s into the countdown, the
// blinking spotlights and the rotating messages. A full-screen advertisement
// on show (asked for here or by the loading scene) holds the countdown and
// the start until it has closed.
#include <algorithm>
#include <string>

#include "bot/botControl.h"
#include "cameras/cameraFollow.h"
#include "fighter/TovController.h"
#include "frame/names.h"
#include "match/gamecontrol.h"
#include "matchstate/bot_level.h"
#include "matchstate/match_record.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"
#include "touch/buttonmanager.h"

namespace rr {

namespace {
constexpr float kStartSeconds = 2;                  // the fighters move 2 s after the scene starts
constexpr float kMessageSeconds = 5;                // each message stays up this long
constexpr int kStars = matchrecord::kWinsForMatch;  // a star a win

void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
Transform* rootOf(SceneObject* root) { return root ? &root->transform() : nullptr; }
}  // namespace

void gamecontrol::onStart() {
  // Escape is the fight's own (pause, continue), not a menu's back.
  if (!menubool) UiSystem::get().setEscapeGoesBack(false);
  startSequence(firstFrame());
}

void gamecontrol::onDestroy() {
  if (!menubool) UiSystem::get().setEscapeGoesBack(true);
}

Sequence gamecontrol::firstFrame() {
  isGamePaused = false;
  if (!menubool) {
    if (!levels.empty()) show(levels[static_cast<size_t>(random().range(0, static_cast<int>(levels.size())))], true);
    matchrecord::setWinner(Side::Red);  // until a side wins this match
    if (Rountext) Rountext->setText(std::to_string(Roundint));
    whatPlayer = matchrecord::mode();
    wireMode();
    chooseBrain();
    // The stored fighter mass from the first physics step on, not only
    // after a pause.
    setMass();
    // The HUD's panels from the countdown's first frame on.
    show(healthPanel, true);
    askForAdvertisements();
    startSequence(waitForStart());
    startSequence(messages());
  }
  findnewTransform();
  setScores();
  const std::string& scene = Engine::get().activeSceneName();
  if (scene == names::kSceneMainMenu || scene == names::kSceneLoading) co_return;

  // A full-screen advertisement holds the countdown (and the fighters' start)
  // until it has closed.
  while (AdService::get().interstitialShown()) co_await nextFrame();

  // The countdown: each stage stays up as long as its sound lasts.
  struct Stage {
    SceneObject* display;
    AudioClip* sound;
  };
  const Stage stages[4] = {{threeGO, threeSound}, {twoGO, twoSounde}, {oneGO, oneSound}, {fightGO, fightSound}};
  SceneObject* previous = nullptr;
  for (const Stage& s : stages) {
    show(previous, false);
    show(s.display, true);
    if (audioOne && s.sound) audioOne->playOneShot(s.sound);
    co_await seconds(s.sound ? s.sound->length() : 0);
    previous = s.display;
  }
  show(fightGO, false);
}

// The button groups, the camera and the button router of the mode: Blue is
// the second player (two-player match) or the computer fighter.
void gamecontrol::wireMode() {
  if (whatPlayer != 1 && whatPlayer != 2) return;
  const bool two = whatPlayer == 2;
  show(twoPlayer1Buttons, two);
  show(twoPlayer2Buttons, two);
  show(singlePlayerbuttons, !two);
  if (camerafollow) {
    FighterBody* blue = fighterOf(Side::Blue);
    camerafollow->whatplayer = whatPlayer;
    camerafollow->playerRoot1 = tovPlayer1 ? rootOf(tovPlayer1->Root) : nullptr;
    (two ? camerafollow->playerRoot2 : camerafollow->botRoot) = blue ? rootOf(blue->Root) : nullptr;
  }
  if (buttonmanager) {
    buttonmanager->tovPlayer1 = tovPlayer1;
    if (two) buttonmanager->tovPlayer2 = tovPlayer2;
    else buttonmanager->bot = bot;
  }
}

// The computer fighter's brain of the stored level plays; the other levels'
// brains stay off for the fight.
void gamecontrol::chooseBrain() {
  if (whatPlayer != 1 || levelBrains.empty()) return;
  const auto chosen = static_cast<size_t>(botlevel::stored()) - 1;
  for (size_t i = 0; i < levelBrains.size(); ++i) show(levelBrains[i], i == chosen);
}

// The EASY brain's loops are started by the match; the others steer by themselves.
bool gamecontrol::easyBrainPlays() const { return botcontroller && botcontroller->object().activeInHierarchy(); }

// Runs beside the countdown: the fighters start 2 s after it begins,
// whatever the sounds last.
Sequence gamecontrol::waitForStart() {
  if (isWebGL) show(buttonPanel, false);
  while (AdService::get().interstitialShown()) co_await nextFrame();
  co_await seconds(kStartSeconds);
  startBool = true;
  fightStartedAt_ = Time::timeAsDouble();
  setFightersRunning(true);
  if (whatPlayer == 1 && easyBrainPlays()) botcontroller->startFight();
  co_await seconds(0.05f);
  // The spotlights blink, both together, and stay on.
  const float pattern[7] = {0.1f, 0.05f, 0.05f, 0.05f, 0.05f, 0.5f, 0.1f};
  for (int i = 0; i < 7; ++i) {
    const bool on = i % 2 == 0;
    show(redSpot, on);
    show(blueSpot, on);
    co_await seconds(pattern[i]);
  }
  show(tvmain, true);
  show(tvcam, true);
}

// One message at a time, picked afresh every 5 s (the same one may come again).
Sequence gamecontrol::messages() {
  if (texts.empty()) co_return;
  SceneObject* m = texts[static_cast<size_t>(random().range(0, static_cast<int>(texts.size())))];
  show(m, true);
  co_await seconds(kMessageSeconds);
  show(m, false);
  startSequence(messages());
}

void gamecontrol::findnewTransform() {
  Engine& e = Engine::get();
  if (whatPlayer == 2) {
    player1Body = e.find(names::kBodyP1);
    player2Body = e.find(names::kBodyP2);
  } else if (whatPlayer == 1) {
    player1Body = e.find(names::kBodyP1);
    botBody = e.find(names::kBodyBot);
  }
}

void gamecontrol::setScores() {
  if (menubool) return;
  Roundint = matchrecord::fightNumber();
  if (Rountext) Rountext->setText(std::to_string(Roundint));
  score1int = matchrecord::wins(Side::Red);
  score2int = matchrecord::wins(Side::Blue);
  // Stars of the wins so far.
  auto stars = [](const std::vector<SceneObject*>& row, int score) {
    const int shown = std::clamp(score, 0, std::min(kStars, static_cast<int>(row.size())));
    for (int k = 0; k < shown; ++k) show(row[static_cast<size_t>(k)], true);
  };
  stars(StarfullRed, score1int);
  stars(StarfullBlue, score2int);
}

// Every side with one to four wins so far asks for a full-screen
// advertisement; asked before the start and the countdown, which wait for it.
void gamecontrol::askForAdvertisements() {
  for (Side side : {Side::Red, Side::Blue}) {
    const int wins = matchrecord::wins(side);
    if (wins >= 1 && wins <= kStars - 1) AdService::get().showInterstitial();
  }
}

}  // namespace rr
