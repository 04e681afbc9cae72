// The names that code and content share: scenes, named objects, layers, tags,
// input names and the handlers called by name. Code uses only these.
#pragma once

namespace rr::names {

// Scenes. The intro's own name is never used by code: it is build position 0.
inline constexpr const char* kSceneMainMenuAlias = "mainmenu";  // loaded by the intro's beklesahne
inline constexpr const char* kSceneMainMenu = "1_mainMenu";     // must stand at build position 1
inline constexpr int kMainMenuBuildIndex = 1;
inline constexpr const char* kSceneLoading = "LoadingScene";
inline constexpr const char* kSceneSinglePlayer = "3_singlePlayer";
inline constexpr const char* kSceneTwoPlayer = "2_twoPlayer";
inline constexpr const char* kSceneWinner = "WinnerScene";

// Named scene objects.
inline constexpr const char* kBodyP1 = "Tov_BodyP1";
inline constexpr const char* kBodyP2 = "Tov_BodyP2";
inline constexpr const char* kBodyBot = "Tov_BodyBot";
inline constexpr const char* kGameControl = "GameControl";
inline constexpr const char* kRingInvisibleCollider = "RingGorunmezcol";
inline constexpr const char* kBgPlayMusic = "BgPlayMusic";

// Collision layers.
inline constexpr const char* kLayerGround = "Ground";
inline constexpr const char* kLayerOut = "Out";
inline constexpr const char* kLayerBackforce = "backforce";
inline constexpr const char* kLayerFootBack = "FootBack";
inline constexpr const char* kLayerPlayer1 = "Player_1";

// Tags.
inline constexpr const char* kTagRedHand = "redHand";
inline constexpr const char* kTagBlueHand = "blueHand";
inline constexpr const char* kTagGetBRing = "GetBRing";
inline constexpr const char* kTagEnemy = "Enemy";
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagKukla = "Kukla";
inline constexpr const char* kTagEnemyRanged = "Enemy_Ranged";
inline constexpr const char* kTagEnemySniper = "Enemy_Sniper";
inline constexpr const char* kTagEnemyFlamerMan = "Enemy_FlamerMan";
inline constexpr const char* kTagEnemyRocketMan = "Enemy_RocketMan";
inline constexpr const char* kTagEnemyScientist = "Enemy_Scientist";
inline constexpr const char* kTagEnemyBoss = "EnemyBoss";

// Input names.
inline constexpr const char* kKeyZ = "z";
inline constexpr const char* kKeyC = "c";
inline constexpr const char* kKeyLeft = "left";
inline constexpr const char* kKeyRight = "right";
inline constexpr const char* kKeyS = "s";
inline constexpr const char* kKeyW = "w";
inline constexpr const char* kKeyEscape = "escape";
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";

// Handlers called by name (delayed calls).
inline constexpr const char* kWaitAwake = "waitAwake";
inline constexpr const char* kNextFight1 = "nextFight1";
inline constexpr const char* kNextFight2 = "nextFight2";
inline constexpr const char* kBluewinner = "Bluewinner";
inline constexpr const char* kRedwinner = "Redwinner";
inline constexpr const char* kWaitforInterstitial = "waitforInterstitial";
inline constexpr const char* kHideBullet = "Hide_Bullet";
// Handlers asked of struck objects by the projectiles.
inline constexpr const char* kDamageProcess = "DamageProcess";
inline constexpr const char* kEnemyDamageProcessBullet = "Enemy_Damage_Process_Bullet";
inline constexpr const char* kEnemyDamageProcessSniperBullet = "Enemy_Damage_Process_SniperBullet";

}  // namespace rr::names
