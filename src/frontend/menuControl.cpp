#include "frontend/menuControl.h"

#include <algorithm>
#include <string>

#include "fighter/TovController.h"
#include "frame/names.h"
#include "frontend/DontDestroy.h"
#include "frontend/settingsPanel.h"
#include "match/timeControl.h"
#include "matchstate/match_record.h"
#include "matchstate/match_state.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/components.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {
constexpr float kMenuPanelSeconds = 1.5f;  // the menu panel and the banner
constexpr float kShakeSeconds = 0.6f;      // the menu's animation
constexpr float kLoadingSeconds = 3;       // the loading screen
constexpr float kInterstitialSeconds = 1;  // the winner scene's advertisement moment

// Objects left unset are skipped, so one class can serve scenes that have only some of the panels.
void show(SceneObject* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void menuControl::onStart() { startSequence(firstFrame()); }

Sequence menuControl::firstFrame() {
  MatchState::isGamePaused = false;
  const bool menu = !isloading && !iswinner;
  if (menu) {
    if (tov1) tov1->startBool = true;
    if (tov2) tov2->startBool = true;
    settingspanel = Engine::get().findComponent<::rr::settingsPanel>();
    show(quitButton, Engine::canQuit());
    campos = posreset;
    startSequence(waitForStart());
    startSequence(waitforshake());
  }
  if (isloading) {
    whatplayer = matchrecord::mode();
    if (whatplayer == 1) startSequence(waitForSingleLoad());
    if (whatplayer == 2) startSequence(waitForTwoLoad());
  }
  if (iswinner) {
    if (tov1) tov1->startBool = true;
    if (tov2) tov2->startBool = true;
    whatplayerwin = matchrecord::winner();
    showFinalScore();
    invoke(names::kWaitforInterstitial, kInterstitialSeconds);
    if (whatplayerwin == 2) BlueWin();
    if (whatplayerwin == 1) RedWin();
  }
  if (menu) {
    // The music plays on when the winner scene started it.
    SceneObject* bg = Engine::get().find(names::kBgPlayMusic);
    dontdest = bg ? bg->getComponent<DontDestroy>() : nullptr;
    if (dontdest && !dontdest->audioplay && dontdest->music) dontdest->music->play();
  }
  for (;;) {
    glide();
    co_await nextFrame();
  }
}

// The camera covers a fixed fraction of the way to its target each frame;
// the fraction is divided by the time scale so the glide keeps its pace in
// real time whatever the game speed.
void menuControl::glide() {
  if (!cameraMain || !campos) return;
  Transform& cam = cameraMain->transform();
  const Vec3 p = cam.position(), q = campos->position();
  // Each step covers only part of the gap, so this exact match may come late or after a jump with
  // k at 1.
  if (p == q) return;
  const float scale = Time::timeScale();
  // At time scale 0 (never in these scenes) the glide jumps rather than divide by 0.
  const float k = scale > 0 ? std::clamp(lerpFloat * (1 / scale), 0.0f, 1.0f) : (lerpFloat > 0 ? 1.0f : 0.0f);
  // With lerpFloat 0.05 and time scale 0.5, k is 0.1: a camera 10 units away moves 1 unit this
  // frame and 0.9 of the remaining 9 the next. The clamp to 1 keeps a small time scale from
  // carrying the camera past its target.
  cam.setPosition(p + (q - p) * k);
}

Sequence menuControl::waitForStart() {
  co_await seconds(kMenuPanelSeconds);
  show(menuPanel, true);
  AdService::get().showBanner();
}

Sequence menuControl::waitforshake() {
  co_await seconds(kShakeSeconds);
  if (twoAnim) twoAnim->play();
}

Sequence menuControl::waitForSingleLoad() {
  show(loadingPanel, true);
  show(cpu, true);
  if (levelText) levelText->setText(botlevel::displayName(botlevel::stored()));
  co_await seconds(kLoadingSeconds);
  AdService::get().showInterstitial();
  Engine::get().loadScene(names::kSceneSinglePlayer);
}

Sequence menuControl::waitForTwoLoad() {
  show(player2, true);
  show(loadingPanel, true);
  co_await seconds(kLoadingSeconds);
  Engine::get().loadScene(names::kSceneTwoPlayer);
  // Runs after the load was asked for, the reverse of the one-player order, and touches no member
  // of this component.
  AdService::get().showInterstitial();
}

// ---- main menu controls -----------------------------------------------------

void menuControl::playButton() {
  if (isloading) return;
  show(menuPanel, false);
  show(scenePanel, true);
  lerpFloat = lerpReset;
  campos = pos1;
}

// Back keeps the glide fraction of the panel it leaves.
void menuControl::backToMenuButton() {
  if (isloading) return;
  show(howToPlayPanel, false);
  show(scenePanel, false);
  show(levelPanel, false);
  show(menuPanel, true);
  campos = posreset;
}

void menuControl::backToSceneButton() {
  if (isloading) return;
  show(scenePanel, true);
  show(selectPanel, false);
}

void menuControl::howToPlayButton() {
  if (isloading) return;
  show(menuPanel, false);
  show(howToPlayPanel, true);
  // Only this panel sets lerpHigh. The way back uses it too, and it stays in force until
  // playButton or settingsButton sets lerpReset.
  lerpFloat = lerpHigh;
  campos = pos2;
}

void menuControl::settingsButton() {
  if (isloading) return;
  if (settingspanel) settingspanel->getSettings();
  show(settingsPanel, true);
  show(menuPanel, false);
  lerpFloat = lerpReset;
  campos = pos3;
}

void menuControl::settingsBackButton() {
  if (isloading) return;
  show(settingsPanel, false);
  if (settingspanel) settingspanel->saveSettings();
  timeControl::FindTime();
  show(menuPanel, true);
  campos = posreset;
}

// A new match: the counters and the mode are stored before anything else.
void menuControl::startMatch(int mode) {
  if (isloading) return;
  matchrecord::clear();
  show(menuPanel, false);
  matchrecord::setMode(mode);
  if (settingspanel) settingspanel->saveSettings();
  campos = pos4;
  Engine::get().loadScene(names::kSceneLoading);
  AdService::get().hideBanner();
}

void menuControl::singlePlayerButton() { startMatch(1); }
void menuControl::twoPlayerButton() { startMatch(2); }

// The level panel in place of the play panel, the stored level marked.
void menuControl::levelButton() {
  if (isloading) return;
  show(scenePanel, false);
  show(levelPanel, true);
  markLevel();
}

// The stored level ticked; a player on the keys or a pad finds the focus
// ring on it, so that Enter plays the level last played.
void menuControl::markLevel() {
  const auto chosen = static_cast<size_t>(botlevel::stored()) - 1;
  for (size_t i = 0; i < levelMarks.size(); ++i) show(levelMarks[i], i == chosen);
  UiSystem& ui = UiSystem::get();
  if (chosen < levelMarks.size() && levelMarks[chosen] && ui.focusShown())
    if (Transform* button = levelMarks[chosen]->transform().parent()) ui.setFocus(&button->object());
}

// The level is a player setting: stored before the match starts, it stays
// for PLAY AGAIN and for the next launch.
void menuControl::startAtLevel(BotLevel level) {
  if (isloading) return;
  botlevel::store(level);
  show(levelPanel, false);
  singlePlayerButton();
}
void menuControl::easyButton() { startAtLevel(BotLevel::Easy); }
void menuControl::normalButton() { startAtLevel(BotLevel::Normal); }
void menuControl::hardButton() { startAtLevel(BotLevel::Hard); }

void menuControl::backToPlayButton() {
  if (isloading) return;
  show(levelPanel, false);
  show(scenePanel, true);
}

// ---- controls of every scene -------------------------------------------------

void menuControl::goToMenu() { Engine::get().loadScene(names::kSceneMainMenu); }

void menuControl::GoToLevel() {
  // Goes by the member, not the stored key: firstFrame fills it from the preferences only when
  // isloading is set, and otherwise it holds what the scene gave it. A value other than 1 or 2
  // loads nothing.
  if (whatplayer == 1) Engine::get().loadScene(names::kSceneSinglePlayer);
  if (whatplayer == 2) Engine::get().loadScene(names::kSceneTwoPlayer);
}

// "final score 5 – 3", the winner's wins first, when the stored score is a
// match the stored winner finished.
void menuControl::showFinalScore() {
  if (whatplayerwin != 1 && whatplayerwin != 2) return;
  const Side winner = whatplayerwin == 1 ? Side::Red : Side::Blue;
  const int won = matchrecord::finalWins(winner), lost = matchrecord::finalWins(otherSide(winner));
  if (won != matchrecord::kWinsForMatch || lost >= matchrecord::kWinsForMatch) return;
  const std::string line = "final score " + std::to_string(won) + " \u2013 " + std::to_string(lost);
  for (UiText* t : scoreTexts)
    if (t) t->setText(line);
}

void menuControl::quitGame() { Engine::get().requestQuit(); }

void menuControl::RedWin() {
  // Here pos1 lends campos its rotation only. The position of campos, which is all that glide
  // reads from it, does not change.
  if (campos && pos1) campos->setRotation(pos1->rotation());
  show(WinnerPanel1, true);
}

void menuControl::BlueWin() {
  if (campos && pos2) campos->setRotation(pos2->rotation());
  show(Winnerpanel2, true);
}

void menuControl::reflect(Reflect<menuControl>& r) {
  using T = menuControl;
  r.field("iswinner", &T::iswinner)
      .field("whatplayer", &T::whatplayer)
      .range(0, 2)
      .field("whatplayerwin", &T::whatplayerwin)
      .range(0, 2)
      .field("isloading", &T::isloading)
      .field("twoAnim", &T::twoAnim)
      .field("cameraMain", &T::cameraMain)
      .field("lerpFloat", &T::lerpFloat)
      .range(0, 1)
      .field("lerpReset", &T::lerpReset)
      .range(0, 1)
      .field("lerpHigh", &T::lerpHigh)
      .range(0, 1)
      .field("campos", &T::campos)
      .field("posreset", &T::posreset)
      .field("pos1", &T::pos1)
      .field("pos2", &T::pos2)
      .field("pos3", &T::pos3)
      .field("pos4", &T::pos4)
      .field("settingspanel", &T::settingspanel)
      .field("player2", &T::player2)
      .field("cpu", &T::cpu)
      .field("levelText", &T::levelText)
      .field("levelPanel", &T::levelPanel)
      .field("levelMarks", &T::levelMarks)
      .field("tov1", &T::tov1)
      .field("tov2", &T::tov2)
      .field("dontdest", &T::dontdest)
      .field("settingsPanel", &T::settingsPanel)
      .field("howToPlayPanel", &T::howToPlayPanel)
      .field("menuPanel", &T::menuPanel)
      .field("scenePanel", &T::scenePanel)
      .field("selectPanel", &T::selectPanel)
      .field("loadingPanel", &T::loadingPanel)
      .field("WinnerPanel1", &T::WinnerPanel1)
      .field("Winnerpanel2", &T::Winnerpanel2)
      .field("scoreTexts", &T::scoreTexts)
      .field("quitButton", &T::quitButton)
      .method("playButton", &T::playButton)
      .method("backToMenuButton", &T::backToMenuButton)
      .method("backToSceneButton", &T::backToSceneButton)
      .method("howToPlayButton", &T::howToPlayButton)
      .method("settingsButton", &T::settingsButton)
      .method("settingsBackButton", &T::settingsBackButton)
      .method("singlePlayerButton", &T::singlePlayerButton)
      .method("twoPlayerButton", &T::twoPlayerButton)
      .method("levelButton", &T::levelButton)
      .method("easyButton", &T::easyButton)
      .method("normalButton", &T::normalButton)
      .method("hardButton", &T::hardButton)
      .method("backToPlayButton", &T::backToPlayButton)
      .method("goToMenu", &T::goToMenu)
      .method("GoToLevel", &T::GoToLevel)
      .method("RedWin", &T::RedWin)
      .method("BlueWin", &T::BlueWin)
      .method("waitforInterstitial", &T::waitforInterstitial)
      .method("quitGame", &T::quitGame);
}

}  // namespace rr
