/*
 * Runs the fight scene's frame step: sound and Escape first, then the camera zoom, the energy bars
 * and referee, and last a pending ragdoll request. The mode in whatPlayer, read by the first-frame
 * sequence, decides which two bodies the zoom measures and which fighter stands for Blue; a value
 * other than 1 or 2 gives no zoom and no Blue fighter. The bodies are cached pointers, looked up
 * again by findnewTransform while one is missing. The helpers below the frame step map a side to
 * its fighter, and reflect registers the controller's members under string names.
 */
#include "match/gamecontrol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bot/botControl.h"
#include "cameras/cameraFollow.h"
#include "fighter/TovController.h"
#include "fighter/botController.h"
#include "frame/bounds.h"
#include "frame/prefkeys.h"
#include "matchstate/match_record.h"
#include "matchstate/settings_form.h"
#include "platform/audio/audio.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"
#include "touch/buttonmanager.h"

namespace rr {

namespace {
// Fields of view (degrees) by the fighters' distance: near below 5, far
// above 15, the middle strictly between; exactly 5 or 15 leaves it alone.
constexpr float kNear = 5, kFar = 15;
constexpr float kTwoPlayerNearFov = 20, kTwoPlayerMiddleFov = 26, kTwoPlayerFarFov = 34;
// One-player fights are framed tighter near and in the middle; far apart, both modes use 34.
constexpr float kOnePlayerNearFov = 16, kOnePlayerMiddleFov = 24, kOnePlayerFarFov = 34;
// The near flag of a one-player fight: set below 4, cleared above 5.
constexpr float kBotNear = 4, kBotApart = 5;
// A share of the remaining gap, not degrees: the zoom starts fast and slows as it nears its
// target.
constexpr float kZoomRate = 5;  // per second
}  // namespace

void gamecontrol::zoomTowards(float fov) {
  if (!mainCam) return;
  // With a 0.02 s frame the share is 0.1, so 34 heading for 20 becomes 32.6. The cap at 1 matters
  // for frames longer than 0.2 s, which would otherwise overshoot the target.
  mainCam->fieldOfView = lerp(mainCam->fieldOfView, fov, std::min(1.0f, Time::deltaTime() * kZoomRate));
}

void gamecontrol::onFrame() {
  // 1. Sound on or off.
  AudioListener::setVolume(prefkeys::soundOnOffInt.read() == 1 ? 1.0f : 0.0f);
  // Escape pauses a running fight and continues a paused one.
  escapeKey();

  // 2. Zoom of a two-player fight.
  if (whatPlayer == 2) {
    // Both bodies are needed for a distance. If either is missing, this frame only looks them up,
    // and the zoom resumes on a later frame.
    if (player1Body && player2Body) {
      const float d = distance(player1Body->transform().position(), player2Body->transform().position());
      // The three tests exclude one another, so the camera is eased at most once a frame.
      if (d < kNear) zoomTowards(kTwoPlayerNearFov);
      if (d > kFar) zoomTowards(kTwoPlayerFarFov);
      if (d > kNear && d < kFar) zoomTowards(kTwoPlayerMiddleFov);
    } else {
      findnewTransform();
    }
  }

  // 3. Zoom and near flag of a one-player fight (none in a scene without a match).
  if (whatPlayer == 1 && !menubool) {
    if (!player1Body) {
      findnewTransform();
    } else if (botBody) {
      const float d = distance(player1Body->transform().position(), botBody->transform().position());
      // Once a second of game time, and made only for --verbose or a listener.
      if (log::heard(log::Level::Info) && Time::timeAsDouble() >= nextDistanceLine_) {
        // Rounds up to the next whole second: a line written at 12.34 makes the next one due at
        // 13, so lines keep to the second marks instead of drifting with the frame times.
        nextDistanceLine_ = std::floor(Time::timeAsDouble()) + 1;
        char line[64];
        std::snprintf(line, sizeof line, "fighters %.2f m apart", static_cast<double>(d));
        log::info(line);
      }
      if (d < kNear) zoomTowards(kOnePlayerNearFov);
      // Between 4 and 5 the flag keeps its last value: 3.9 sets it, 4.5 leaves it set, 5.1 clears
      // it. The gap stops it flickering when the fighters hover around one distance.
      if (d < kBotNear) botyakin = true;
      if (d > kBotApart) botyakin = false;
      if (d > kFar) zoomTowards(kOnePlayerFarFov);
      if (d > kNear && d < kFar) zoomTowards(kOnePlayerMiddleFov);
    } else {
      findnewTransform();
    }
  }

  // 4. Energy bars and refills; the referee.
  if (!menubool) {
    // The second bar is chosen by isbot, while the zoom and fighterOf go by whatPlayer, so a scene
    // must keep the two in agreement.
    energyBars();
    referee();
  }

  // 5. Ragdoll request.
  if (setRagdoll) {
    for (Side s : {Side::Red, Side::Blue})
      if (FighterBody* f = fighterOf(s)) f->DeactivateRagdoll();
    // Cleared once served, so several requests made before this step count as one.
    setRagdoll = false;
  }
}

// Red's fighter is the same in both modes. The result is null for an unset reference or, for Blue,
// an unknown mode, so callers check it before use.
FighterBody* gamecontrol::fighterOf(Side side) const {
  if (side == Side::Red) return tovPlayer1;
  if (whatPlayer == 2) return tovPlayer2;
  if (whatPlayer == 1) return bot;
  return nullptr;
}

// Sets only the fighters' own flags; the controller's startBool is separate, and waitForStart sets
// it itself.
void gamecontrol::setFightersRunning(bool run) {
  for (Side s : {Side::Red, Side::Blue})
    if (FighterBody* f = fighterOf(s)) f->startBool = run;
}

// Each range limits the field named just before it, so a new field must not be slipped between the
// two. The names are plain strings and do not follow when a member is renamed. The body pointers
// are left out because findnewTransform fills them at run time.
void gamecontrol::reflect(Reflect<gamecontrol>& r) {
  using T = gamecontrol;
  r.inherit<MatchState>()
      .field("endFight", &T::endFight)
      .field("score1int", &T::score1int)
      .range(0, matchrecord::kWinsForMatch)
      .field("score2int", &T::score2int)
      .range(0, matchrecord::kWinsForMatch)
      .field("startBool", &T::startBool)
      .field("setRagdoll", &T::setRagdoll)
      .field("ispause", &T::ispause)
      .field("musicVolume", &T::musicVolume)
      .range(prefkeys::whatmusic.lo, prefkeys::whatmusic.hi)
      .field("charactersMass", &T::charactersMass)
      .range(prefkeys::whatmass.lo, prefkeys::whatmass.hi)
      .field("isWebGL", &T::isWebGL)
      .field("menubool", &T::menubool)
      .field("isbot", &T::isbot)
      .field("camerafollow", &T::camerafollow)
      .field("buttonmanager", &T::buttonmanager)
      .field("tovPlayer1", &T::tovPlayer1)
      .field("tovPlayer2", &T::tovPlayer2)
      .field("bot", &T::bot)
      .field("botcontroller", &T::botcontroller)
      .field("levelBrains", &T::levelBrains)
      .field("mainCam", &T::mainCam)
      .field("settingspanel", &T::settingspanel)
      .field("Rountext", &T::Rountext)
      .field("RedScores", &T::RedScores)
      .field("BlueScores", &T::BlueScores)
      .field("StarfullRed", &T::StarfullRed)
      .field("StarfullBlue", &T::StarfullBlue)
      .field("slider1", &T::slider1)
      .field("slider2", &T::slider2)
      .field("sliderBot", &T::sliderBot)
      .field("redTired", &T::redTired)
      .field("blueTired", &T::blueTired)
      .field("twoPlayer1Buttons", &T::twoPlayer1Buttons)
      .field("twoPlayer2Buttons", &T::twoPlayer2Buttons)
      .field("singlePlayerbuttons", &T::singlePlayerbuttons)
      .field("winText", &T::winText)
      .field("breakText", &T::breakText)
      .field("breakSwappedAfter", &T::breakSwappedAfter)
      .range(0, GameLimits::kLongestWait)
      .field("breakStalledAfter", &T::breakStalledAfter)
      .range(0, GameLimits::kLongestWait)
      .field("health1Slider", &T::health1Slider)
      .field("health2Slider", &T::health2Slider)
      .field("pausebuttonGame", &T::pausebuttonGame)
      .field("healthPanel", &T::healthPanel)
      .field("buttonPanel", &T::buttonPanel)
      .field("pausePanel", &T::pausePanel)
      .field("settingsPanel", &T::settingsPanel)
      .field("texts", &T::texts)
      .field("threeGO", &T::threeGO)
      .field("twoGO", &T::twoGO)
      .field("oneGO", &T::oneGO)
      .field("fightGO", &T::fightGO)
      .field("finishimObject", &T::finishimObject)
      .field("redwinParticle", &T::redwinParticle)
      .field("BlueWinParticle", &T::BlueWinParticle)
      .field("tvmain", &T::tvmain)
      .field("tvcam", &T::tvcam)
      .field("redSpot", &T::redSpot)
      .field("blueSpot", &T::blueSpot)
      .field("threeSound", &T::threeSound)
      .field("twoSounde", &T::twoSounde)
      .field("oneSound", &T::oneSound)
      .field("fightSound", &T::fightSound)
      .field("audioOne", &T::audioOne)
      .field("music", &T::music)
      .field("levels", &T::levels)
      .method("findnewTransform", &T::findnewTransform)
      .method("nextFight1", &T::nextFight1)
      .method("nextFight2", &T::nextFight2)
      .method("Bluewinner", &T::Bluewinner)
      .method("Redwinner", &T::Redwinner)
      .method("RestartGame", &T::RestartGame)
      .method("RestartGame2P", &T::RestartGame2P)
      .method("pauseFight", &T::pauseFight)
      .method("continueFight", &T::continueFight)
      .method("openSettingsPanel", &T::openSettingsPanel)
      .method("closeSettingsPanel", &T::closeSettingsPanel)
      .method("setMusic", &T::setMusic)
      .method("setMass", &T::setMass)
      .method("setTime", &T::setTime);
}

}  // namespace rr
