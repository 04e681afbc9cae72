// One controller for three scenes, chosen by two designer flags: the main
// menu (neither), the loading scene (`isloading`) and the winner scene
// (`iswinner`).
//   main menu     lets the two sparring fighters loose, glides the camera to
//                 the viewpoint of the open panel (a fraction of the way each
//                 frame), starts the background music, shows the menu panel
//                 and the banner 1.5 s in; the play buttons start a match of
//                 their mode through the loading scene, ONE PLAYER after the
//                 choice of the computer fighter's level; QUIT (desktop only)
//                 closes the game.
//   loading       shows the computer (and its level) or the second player,
//                 and 3 s later asks for a full-screen advertisement and
//                 loads the fight scene of the stored mode.
//   winner        lets the sparring fighters loose and shows the panel, the
//                 final score and the viewpoint of the side that won the
//                 match.
// Every wait is in game time (the game speed stretches it).
#pragma once

#include <vector>

#include "matchstate/bot_level.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/sequence.h"

namespace rr {

class Animation;
class DontDestroy;
class TovController;
class UiText;
class settingsPanel;

class menuControl : public Component {
 public:
  bool iswinner = false;
  int whatplayer = 0;     // match mode: the loading scene reads it; otherwise designer
  int whatplayerwin = 0;  // side that won the match (winner scene)
  bool isloading = false;
  Animation* twoAnim = nullptr;  // played 0.6 s into the main menu
  SceneObject* cameraMain = nullptr;
  float lerpFloat = 0;            // fraction of the way the camera glides per frame (before the time scale)
  float lerpReset = 0;            // … for the play panel and settings viewpoints
  float lerpHigh = 0;             // … for the how-to-play viewpoint
  Transform* campos = nullptr;    // the glide's target
  Transform* posreset = nullptr;  // the menu's rest viewpoint
  Transform* pos1 = nullptr;      // play panel (winner scene: Red's turn)
  Transform* pos2 = nullptr;      // how to play (winner scene: Blue's turn)
  Transform* pos3 = nullptr;      // settings
  Transform* pos4 = nullptr;      // a play button was pressed
  ::rr::settingsPanel* settingspanel = nullptr;  // found at the menu's first frame
  SceneObject* player2 = nullptr;                // loading screen of a two-player match
  SceneObject* cpu = nullptr;                    // loading screen of a one-player match
  UiText* levelText = nullptr;                   // … where it names the computer fighter's level
  SceneObject* levelPanel = nullptr;             // the level's choice after ONE PLAYER
  std::vector<SceneObject*> levelMarks;  // EASY's, NORMAL's, HARD's mark on its button: the stored level's shows
  TovController* tov1 = nullptr;         // the sparring fighters
  TovController* tov2 = nullptr;
  DontDestroy* dontdest = nullptr;  // the background music, found at the menu's first frame
  SceneObject* settingsPanel = nullptr;
  SceneObject* howToPlayPanel = nullptr;
  SceneObject* menuPanel = nullptr;
  SceneObject* scenePanel = nullptr;   // the play panel
  SceneObject* selectPanel = nullptr;  // hidden by backToSceneButton
  SceneObject* loadingPanel = nullptr;
  SceneObject* WinnerPanel1 = nullptr;  // Red won
  SceneObject* Winnerpanel2 = nullptr;  // Blue won
  // The winner scene's lines that show the final score ("final score 5 – 3",
  // the winner's wins first); left as content wrote them when the stored
  // score is no finished match.
  std::vector<UiText*> scoreTexts;
  // The main menu's QUIT: shown where the game can close itself (desktop).
  SceneObject* quitButton = nullptr;

  void onStart() override;

  // Controls of the main menu; in a loading scene's instance they do nothing.
  void playButton();
  void backToMenuButton();
  void backToSceneButton();
  void howToPlayButton();
  void settingsButton();
  void settingsBackButton();
  void singlePlayerButton();  // a one-player match at the stored level
  void twoPlayerButton();
  // ONE PLAYER in the menu asks for the level first: the level panel, each
  // of its buttons storing its level and starting the match, and back to
  // the play panel.
  void levelButton();
  void easyButton();
  void normalButton();
  void hardButton();
  void backToPlayButton();
  // Controls of any of the three scenes.
  void goToMenu();
  void GoToLevel();
  void RedWin();
  void BlueWin();
  void waitforInterstitial() {}
  // Closes the game (the main menu's QUIT).
  void quitGame();

  static void reflect(Reflect<menuControl>& r);

 private:
  Sequence firstFrame();
  Sequence waitForStart();
  Sequence waitforshake();
  Sequence waitForSingleLoad();
  Sequence waitForTwoLoad();
  void startMatch(int mode);
  void startAtLevel(BotLevel level);
  void markLevel();
  void glide();
  void showFinalScore();
};

}  // namespace rr
