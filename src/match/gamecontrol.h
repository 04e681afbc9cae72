// The match controller of a fight scene ("2_twoPlayer", "3_singlePlayer"),
// on the object "GameControl". Before the fight it switches on one arena at
// random, reads the mode, wires the fight camera and the button router to
// the fighters of that mode, shows the stored fight number and stars and
// plays the 3-2-1-fight countdown; 2 s after the scene starts it lets the
// fighters move. During the fight it applies the sound setting, zooms the
// camera with the fighters' distance, shows their energy and refills a
// fighter that has run dry. It decides each fight when a health reaches 0,
// and loads the next fight or, after a side's fifth win, the winner scene.
//
// The player can pause the fight (the on-screen pause control or Escape),
// open the settings panel over the paused fight and continue.
//
// The shared state the other components use is MatchState; the behaviour is
// split by concern:
//   gamecontrol.cpp     frame step (sound, Escape, zoom, energy bars, ragdoll request)
//   match_start.cpp     first frame, countdown, start of the fighters, wiring
//   energy_refill.cpp   one refill step of an exhausted fighter
//   rounds.cpp          health, the fight decision, next fight and winners
//   referee.cpp         a break that parts fighters who cannot fight on
//   pause.cpp           pause, continue, the in-fight settings panel, music and mass
// In a scene without a match (`menubool`) it only clears the pause flag,
// applies the sound setting and serves the ragdoll request.
#pragma once

#include <vector>

#include "matchstate/match_state.h"
#include "matchstate/side.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class AudioClip;
class AudioSource;
class Camera;
class FighterBody;
class TovController;
class UiImage;
class UiSlider;
class UiText;
class botControl;
class botController;
class buttonmanager;
class cameraFollow;
class SettingsForm;

class gamecontrol : public MatchState {
 public:
  // ---- match state of the controller itself -------------------------------
  bool endFight = false;  // the current fight is decided
  int score1int = 0;      // fights won by Red / Blue in this match
  int score2int = 0;
  bool startBool = false;   // the fight is running
  bool setRagdoll = false;  // bring every fighter out of full ragdoll next frame
  bool ispause = false;     // set on pause (nothing reads it)
  float musicVolume = 0;    // music and mass settings last applied
  float charactersMass = 0;

  // ---- the referee's breaks (designer; referee.cpp) --------------------------
  // Seconds on swapped sides, and seconds without a counted punch from
  // either side, after which the fighters are parted and put back where
  // they started (0: never).
  float breakSwappedAfter = 1;
  float breakStalledAfter = 20;

  // ---- mode and platform flags (designer) ----------------------------------
  bool isWebGL = false;   // keyboard build: the on-screen button panel is hidden
  bool menubool = false;  // the scene has no match
  bool isbot = false;     // the second energy bar is the computer fighter's

  // ---- references ----------------------------------------------------------
  SceneObject* player1Body = nullptr;  // found by name (findnewTransform)
  SceneObject* player2Body = nullptr;
  SceneObject* botBody = nullptr;
  cameraFollow* camerafollow = nullptr;
  ::rr::buttonmanager* buttonmanager = nullptr;
  TovController* tovPlayer1 = nullptr;
  TovController* tovPlayer2 = nullptr;
  botController* bot = nullptr;
  botControl* botcontroller = nullptr;  // the computer fighter's brain at EASY
  // The objects of the computer fighter's brains at EASY, NORMAL and HARD
  // (in that order): a one-player fight shows only the stored level's.
  std::vector<SceneObject*> levelBrains;
  Camera* mainCam = nullptr;              // its field of view is zoomed
  SettingsForm* settingspanel = nullptr;  // the settings panel over a paused fight

  // ---- HUD (designer) ------------------------------------------------------
  UiText* Rountext = nullptr;        // fight number
  SceneObject* RedScores = nullptr;  // shown when Red (Blue) wins a fight
  SceneObject* BlueScores = nullptr;
  std::vector<SceneObject*> StarfullRed;  // star k shows the k-th win
  std::vector<SceneObject*> StarfullBlue;
  UiSlider* slider1 = nullptr;  // energy bars: whole numbers 0..99
  UiSlider* slider2 = nullptr;
  UiSlider* sliderBot = nullptr;
  SceneObject* redTired = nullptr;  // "TIRED" on a side's panel while its refill runs
  SceneObject* blueTired = nullptr;
  SceneObject* twoPlayer1Buttons = nullptr;  // button groups of the modes
  SceneObject* twoPlayer2Buttons = nullptr;
  SceneObject* singlePlayerbuttons = nullptr;
  UiText* winText = nullptr;         // result line of the fight
  SceneObject* breakText = nullptr;  // "BREAK!" while the referee parts the fighters
  UiImage* health1Slider = nullptr;  // health bars: fill = health × 0.01
  UiImage* health2Slider = nullptr;
  SceneObject* pausebuttonGame = nullptr;  // the on-screen pause control
  SceneObject* healthPanel = nullptr;
  SceneObject* buttonPanel = nullptr;
  SceneObject* pausePanel = nullptr;
  SceneObject* settingsPanel = nullptr;  // the settings panel's object
  std::vector<SceneObject*> texts;       // messages, one shown at a time
  SceneObject* threeGO = nullptr;        // countdown displays
  SceneObject* twoGO = nullptr;
  SceneObject* oneGO = nullptr;
  SceneObject* fightGO = nullptr;

  // ---- scene dressing, effects, sound (designer) ---------------------------
  SceneObject* finishimObject = nullptr;  // shown at a knock-out
  SceneObject* redwinParticle = nullptr;  // shown when Red (Blue) wins a fight
  SceneObject* BlueWinParticle = nullptr;
  SceneObject* tvmain = nullptr;  // arena screen and its camera
  SceneObject* tvcam = nullptr;
  SceneObject* redSpot = nullptr;  // spotlights that blink at the start
  SceneObject* blueSpot = nullptr;
  AudioClip* threeSound = nullptr;  // countdown sounds; each sets its stage's length
  AudioClip* twoSounde = nullptr;
  AudioClip* oneSound = nullptr;
  AudioClip* fightSound = nullptr;
  AudioSource* audioOne = nullptr;   // plays the countdown
  AudioSource* music = nullptr;      // fight music: volume = music setting × 0.0015
  std::vector<SceneObject*> levels;  // arenas; one is switched on

  // ---- steps ----------------------------------------------------------------
  void onStart() override;  // runs the first-frame sequence
  void onFrame() override;
  void onDestroy() override;

  // ---- operations -----------------------------------------------------------
  void findnewTransform();
  void reduceRedHealth(float reduce) override;
  void reduceBlueHealth(float reduce) override;
  void nextFight1();
  void nextFight2();
  void Bluewinner();
  void Redwinner();
  void RestartGame();
  void RestartGame2P();
  // Pause and continue (the pause control, the pause panel, Escape).
  void pauseFight();
  void continueFight();
  // What Escape does (a pad's Start too): pauses a running fight, continues
  // a paused one, and nothing in between.
  void escapePressed() override;
  bool refillsEnergy() const override { return !menubool; }
  // The settings panel over a paused fight.
  void openSettingsPanel();
  void closeSettingsPanel();
  // Apply one stored setting each; setTime hands over to the game speed
  // applier (time scale and physics step).
  void setMusic();
  void setMass();
  void setTime();

  // The fight number shown (the stored "roundint" once the scene has started).
  int fightNumber() const { return Roundint; }
  bool matchWon() const { return winall; }

  static void reflect(Reflect<gamecontrol>& r);

 private:
  int Roundint = 1;
  bool winall = false;
  double fightStartedAt_ = 0;    // game time the fighters started, for the fight's duration
  double nextDistanceLine_ = 0;  // game time of the next distance line in the log

  SequenceHandle setCor;          // the settings sequence last started by continue
  SequenceHandle pauseSequence_;  // the time stop of the last pause, until it has run

  Sequence firstFrame();
  Sequence waitForStart();
  Sequence messages();
  Sequence waitForPause();
  Sequence waitForEsc1();
  Sequence waitForEsc2();
  Sequence settingsCor();
  void escapeKey();
  void wireMode();
  void chooseBrain();
  bool easyBrainPlays() const;
  void setScores();
  void askForAdvertisements();
  void zoomTowards(float fov);
  void energyBars();
  // One refill step of an exhausted fighter (energy_refill.cpp).
  void refillRed();
  void refillBlue();
  void refillBot();
  // The fighter of a side in this match: Red's player fighter; Blue's in a
  // two-player match, the computer fighter in a one-player match.
  FighterBody* fighterOf(Side side) const;
  // Every fighter of the match starts or stops moving (startBool).
  void setFightersRunning(bool run);
  void reduceHealth(Side side, float reduce);
  void checkScore();
  void fightWon(Side winner);
  void scheduleNextFight();
  void nextFight();
  void toWinnerScene();
  void fightDecided(Side winner);
  // The referee (referee.cpp): a break when the fight cannot go on.
  void referee();
  void callBreak(FighterBody* red, FighterBody* blue, const char* reason);
  Sequence showBreak();
  float swappedFor_ = 0;         // seconds the fighters have stood on swapped sides
  float sinceCountedPunch_ = 0;  // seconds of running fight since the last counted punch
  SequenceHandle breakShown_;
};

}  // namespace rr
