// Arm control: punch starts and fist throws, the drive towards the punch pose,
// releases, the arm-return sequences and the swing sound.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/runtime.h"
#include "fighter_rig.h"
#include "platform/audio/audio.h"

namespace rr::test {
namespace {

constexpr float kDt = 1.0f / 60;

// Runs the fighter's frame step alone (no engine frame) with the given keys.
void frame(FighterRig& rig, const std::vector<const char*>& keys) {
  holdKeys(keys);
  FighterRig::setFrameTime(kDt);
  rig.tov->onFrame();
}

// Speed a fist was given along the root's forward axis.
float thrown(RigidBody* fist, const FighterRig& rig) {
  return dot(fist->velocity(), rig.parts[0]->transform().forward());
}

TEST(Punch, KeyDownStartsTheSlotAndThrowsTheFistOnce) {
  FighterRig rig({.playerint = 1, .mode = 2});
  TovController& t = *rig.tov;
  rig.parts[0]->transform().setRotation(Quat::euler(0, 90, 0));  // Red faces +x
  frame(rig, {"w"});
  EXPECT_TRUE(t.inPunchRight1);
  EXPECT_FALSE(t.inPunchLeft1);
  EXPECT_TRUE(t.inSound);
  EXPECT_NEAR(rig.rightHand->velocity().x, t.punchForce, 1e-4f);
  EXPECT_NEAR(thrown(rig.leftHand, rig), 0, 1e-6f);
  frame(rig, {"w"});
  frame(rig, {"w"});
  EXPECT_NEAR(thrown(rig.rightHand, rig), t.punchForce, 1e-4f);  // no second throw while held
}

TEST(Punch, HeldSingleInputIsReleasedAndRestartedEveryFrame) {
  // One input held (a key, or a button alone): each frame drives the arm,
  // spends one unit, releases the slot (a new return sequence) and starts it again.
  struct Case {
    const char* what;
    std::function<void(TovController&)> press;
    std::vector<const char*> keys;
  };
  const Case cases[] = {
      {"key", [](TovController&) {}, {"w"}},
      {"button", [](TovController& t) { t.attackR1PressDown(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterRig rig({.playerint = 1, .mode = 2});
    TovController& t = *rig.tov;
    t.punchint = 50;
    c.press(t);
    frame(rig, c.keys);
    ASSERT_TRUE(t.inPunchRight1);
    EXPECT_FALSE(t.firstattackR1);
    size_t seqs = Engine::get().runningSequences();
    for (int i = 1; i <= 3; ++i) {
      Quat before = rig.target(3);
      frame(rig, c.keys);
      EXPECT_TRUE(t.inPunchRight1);
      EXPECT_TRUE(t.inSound);
      EXPECT_EQ(Engine::get().runningSequences(), seqs + i);
      expectQuatNear(rig.target(3), slerp(before, TovController::kPunchUpperRight, kDt * t.slerpTime));
    }
    EXPECT_NEAR(t.punchint, 50 + 4 * 0.2f - 3, 1e-4f);
  }
}

TEST(Punch, KeyAndButtonTogetherKeepTheSlotEngaged) {
  FighterRig rig({.playerint = 1, .mode = 2});
  TovController& t = *rig.tov;
  t.attackR1PressDown();
  frame(rig, {"w"});
  size_t seqs = Engine::get().runningSequences();
  for (int i = 0; i < 3; ++i) frame(rig, {"w"});
  EXPECT_TRUE(t.inPunchRight1);
  EXPECT_EQ(Engine::get().runningSequences(), seqs);
  // Letting go of either input releases it.
  t.attackR1PressUp();
  frame(rig, {"w"});
  EXPECT_EQ(Engine::get().runningSequences(), seqs + 1);
}

TEST(Punch, OnePlayerRedAnswersToBothPlayersInputsAndNeedsAllFourToStayEngaged) {
  FighterRig rig({.playerint = 1, .mode = 1});
  TovController& t = *rig.tov;
  t.punchLeft2 = "k";
  t.punchRight2 = "l";
  // Player 2's right key drives Red's left arm, player 2's left key Red's right arm.
  frame(rig, {"l"});
  EXPECT_TRUE(t.inPunchLeft1);
  EXPECT_FALSE(t.inPunchRight1);
  EXPECT_GT(thrown(rig.leftHand, rig), 0);
  frame(rig, {});
  frame(rig, {"k"});
  EXPECT_TRUE(t.inPunchRight1);
  EXPECT_GT(thrown(rig.rightHand, rig), 0);
  // The right slot stays engaged only with w, attackR1, k and attackL2 all held.
  t.attackR1PressDown();
  t.attackL2PressDown();
  frame(rig, {"w", "k"});
  size_t seqs = Engine::get().runningSequences();
  frame(rig, {"w", "k"});
  frame(rig, {"w", "k"});
  EXPECT_EQ(Engine::get().runningSequences(), seqs);
  EXPECT_TRUE(t.inPunchRight1);
  t.attackL2PressUp();
  frame(rig, {"w", "k"});
  EXPECT_EQ(Engine::get().runningSequences(), seqs + 1);  // released, and started again by "w"
  EXPECT_TRUE(t.inPunchRight1);
}

TEST(Punch, OnePlayerButtonStartsOnlyWhenNotEngaged) {
  FighterRig rig({.playerint = 1, .mode = 1});
  TovController& t = *rig.tov;
  t.attackR1PressDown();
  frame(rig, {});
  ASSERT_TRUE(t.inPunchRight1);
  t.armLockR1 = true;  // a return is due; in mode 1 the held button does not clear it
  t.inSound = false;
  t.useControls = false;  // no drive or release this frame
  frame(rig, {});
  EXPECT_TRUE(t.armLockR1);
  EXPECT_FALSE(t.inSound);
}

TEST(Punch, TwoPlayerHeldButtonRestartsAnEngagedSlotAHeldKeyDoesNot) {
  for (bool button : {true, false}) {
    SCOPED_TRACE(button ? "button" : "key");
    FighterRig rig({.playerint = 1, .mode = 2});
    TovController& t = *rig.tov;
    if (button) t.attackR1PressDown();
    frame(rig, {"w"});
    ASSERT_TRUE(t.inPunchRight1);
    t.armLockR1 = true;
    t.inSound = false;
    t.useControls = false;  // arm control without punching: starts only
    frame(rig, {"w"});
    EXPECT_EQ(t.armLockR1, !button);
    EXPECT_EQ(t.inSound, button);
  }
}

TEST(Punch, BlueUsesItsOwnSlotsAndTheFirstCountersLimitForThrows) {
  {
    FighterRig rig({.playerint = 2, .withGameControl = false});
    TovController& t = *rig.tov;
    t.punchRight2 = "l";
    t.punchint2 = 50;
    frame(rig, {"l"});
    EXPECT_TRUE(t.inPunchRight2);
    EXPECT_FALSE(t.inPunchRight1);
    EXPECT_GT(thrown(rig.rightHand, rig), 0);
    frame(rig, {"l"});
    EXPECT_EQ(Engine::get().runningSequences(), 1u);  // released and restarted without a controller
    EXPECT_TRUE(t.inPunchRight2);
    EXPECT_NEAR(t.punchint2, 50 + 2 * 0.2f, 1e-4f);  // no controller, no mode: nothing spent
  }

  // Blue's own limit flag does not stop a throw; Red's counter flag does.
  for (auto [limit1, limit2, throws] : {std::tuple{false, true, true}, {true, false, false}}) {
    FighterRig blue({.playerint = 2});
    blue.tov->punchlimitbool = limit1;
    blue.tov->punchlimitbool2 = limit2;
    blue.tov->attackL2PressDown();
    frame(blue, {});
    EXPECT_TRUE(blue.tov->inPunchLeft2);
    EXPECT_EQ(thrown(blue.leftHand, blue) > 0, throws);
    EXPECT_FALSE(blue.tov->firstattackL2);
  }
}

TEST(Punch, EnergyIsSpentPerDriveFrameInEitherModeUnlessExhausted) {
  struct Case {
    int mode;
    bool limit;
    float spent;
  };
  for (auto [mode, limit, spent] : {Case{1, false, 1}, Case{2, false, 1}, Case{2, true, 0}}) {
    FighterRig rig({.playerint = 1, .mode = mode});
    TovController& t = *rig.tov;
    t.punchint = 50;
    t.punchlimitbool = limit;
    t.targetPunchlimit = -1;  // keep the limit test out of the way
    t.inPunchRight1 = true;
    Quat before = rig.target(3);
    FighterRig::setFrameTime(kDt);
    t.PlayerPunch();
    EXPECT_FLOAT_EQ(t.punchint, 50 - spent);
    // Exhausted or not, the arm is still driven towards the punch pose.
    expectQuatNear(rig.target(3), slerp(before, TovController::kPunchUpperRight, kDt * t.slerpTime));
  }
}

TEST(Punch, RedWithoutAMatchControllerNeitherStartsNorReleases) {
  FighterRig rig({.playerint = 1, .withGameControl = false});
  TovController& t = *rig.tov;
  t.attackR1PressDown();
  frame(rig, {"w", "s"});
  EXPECT_FALSE(t.inPunchRight1 || t.inPunchLeft1);
  t.inPunchRight1 = true;
  frame(rig, {});
  EXPECT_TRUE(t.inPunchRight1);
  EXPECT_EQ(Engine::get().runningSequences(), 0u);
}

TEST(Punch, SwitchesThatTurnArmControlOff) {
  struct Case {
    const char* what;
    std::function<void(TovController&)> set;
    bool starts, drives, throws;
  };
  // canPunch is clear while a refill runs: the arm answers, no fist flies.
  const Case cases[] = {
      {"startBool_clear", [](TovController& t) { t.startBool = false; }, false, false, false},
      {"useControls_clear", [](TovController& t) { t.useControls = false; }, true, false, true},
      {"canPunch_clear", [](TovController& t) { t.canPunch = false; }, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FighterRig rig({.playerint = 1, .mode = 2});
    TovController& t = *rig.tov;
    c.set(t);
    t.inPunchLeft1 = true;  // engaged: would be driven and released
    t.attackR1PressDown();
    frame(rig, {});
    EXPECT_EQ(t.inPunchRight1, c.starts);
    EXPECT_EQ(!rig.target(5).exactlyEquals(contentTarget(5)), c.drives);
    EXPECT_EQ(t.inPunchLeft1, !c.drives);  // not driven means not released either
    EXPECT_EQ(thrown(rig.rightHand, rig) > 0, c.throws);
  }
}

TEST(ArmReturn, LeftArmReturnsAtHalfTheRightArmsRate) {
  FighterRig rig({.playerint = 1, .mode = 2});
  TovController& t = *rig.tov;
  t.armLockL1 = t.armLockR1 = true;
  FighterRig::setFrameTime(0.02f);
  t.slerpTime = 5;
  t.armReset();
  const float s = 0.02f * 5;
  expectQuatNear(rig.target(3), slerp(contentTarget(3), Quat{-0.62f, 0.51f, 0.02f, 1}, s * 0.2f));
  expectQuatNear(rig.target(4), slerp(contentTarget(4), Quat{1.31f, 0.5f, -0.5f, 1}, s * 0.2f));
  expectQuatNear(rig.target(5), slerp(contentTarget(5), Quat{0.62f, 0.51f, -0.02f, 1}, s * 0.1f));
  expectQuatNear(rig.target(6), slerp(contentTarget(6), Quat{-1.31f, 0.5f, 0.5f, 1}, s * 0.1f));
}

TEST(ArmReturn, EngagedOrUnlockedSlotsDoNotReturn) {
  FighterRig rig({.playerint = 1, .mode = 2});
  TovController& t = *rig.tov;
  t.armLockL1 = true;
  t.inPunchLeft1 = true;  // engaged
  t.armLockR1 = false;
  t.armReset();
  for (int i : {3, 4, 5, 6}) EXPECT_TRUE(rig.target(i).exactlyEquals(contentTarget(i))) << i;
}

// The whole frame loop: the return sequences complete after the frame steps.
TEST(ArmReturn, ReleasedArmWaitsArmResetTimeThenReturns) {
  FighterRig rig({.playerint = 1, .mode = 2});
  TovController& t = *rig.tov;
  t.armResetTime = 0.1f;
  Engine& e = Engine::get();
  t.attackR1PressDown();
  holdKeys({});
  e.runFrame(kDt);
  t.attackR1PressUp();
  holdKeys({});
  e.runFrame(kDt);  // released: the return sequence starts
  EXPECT_FALSE(t.inPunchRight1);
  const double released = Time::timeAsDouble();
  Quat held = rig.target(3);
  int frames = 0;
  while (!t.armLockR1 && frames < 100) {
    holdKeys({});
    e.runFrame(kDt);
    ++frames;
    if (!t.armLockR1) {
      EXPECT_TRUE(rig.target(3).exactlyEquals(held)) << frames;
    }
  }
  EXPECT_TRUE(t.isr1Cor);
  EXPECT_NEAR(Time::timeAsDouble() - released, 0.1, kDt + 1e-6);
  holdKeys({});
  e.runFrame(kDt);
  EXPECT_FALSE(rig.target(3).exactlyEquals(held));  // now heading for the guard pose
}

TEST(ArmReturn, HoldingOneInputLetsTheFirstSequencesCompleteThenStopsEachNewOne) {
  FighterRig rig({.playerint = 1, .mode = 2});
  TovController& t = *rig.tov;
  t.armResetTime = 0.1f;
  Engine& e = Engine::get();
  std::vector<bool> lockAtEnd;
  std::vector<size_t> running;
  for (int i = 0; i < 40; ++i) {
    holdKeys({"w"});
    e.runFrame(kDt);
    lockAtEnd.push_back(t.armLockR1);
    running.push_back(e.runningSequences());
  }
  // About armResetTime after the first release the early sequences complete,
  // one per frame, for about as long again...
  int first = -1, last = -1;
  for (int i = 0; i < 40; ++i)
    if (lockAtEnd[i]) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0);
  EXPECT_NEAR(first, 1 + 6, 1);
  EXPECT_NEAR(last - first + 1, 6, 1);
  // ...after which each new sequence is stopped the next frame: one runs at a time.
  for (int i = last + 2; i < 40; ++i) {
    EXPECT_FALSE(lockAtEnd[i]) << i;
    EXPECT_EQ(running[i], 1u) << i;
  }
  EXPECT_TRUE(t.isr1Cor);
}

TEST(SwingSound, PlaysARandomClipOncePerStartUnlessMenuOrExhausted) {
  AudioClip* clips[] = {&AudioClip::add("test_swing_a", std::vector<float>(44100, 0.0f)),
                        &AudioClip::add("test_swing_b", std::vector<float>(44100, 0.0f))};
  struct Case {
    const char* what;
    bool menubool, limit;
    uint64_t plays;
  };
  for (auto [what, menubool, limit, plays] :
       {Case{"normal", false, false, 1}, Case{"menu", true, false, 0}, Case{"exhausted", false, true, 0}}) {
    SCOPED_TRACE(what);
    FighterRig rig({.playerint = 1, .mode = 2});
    TovController& t = *rig.tov;
    SceneObject& s = Engine::get().createObject("Swing");
    t.emptySource = s.addComponent<AudioSource>();
    Engine::get().activatePending();
    t.emptClips = {clips[0], clips[1]};
    t.menubool = menubool;
    t.punchlimitbool = limit;
    t.targetPunchlimit = -1;
    t.punchint = 50;
    t.inPunchRight1 = true;
    t.inSound = true;
    FighterRig::setFrameTime(kDt);
    t.PlayerPunch();
    EXPECT_EQ(t.emptySource->playCount(), plays);
    EXPECT_EQ(t.inSound, plays == 0);
    if (plays) {
      EXPECT_TRUE(t.emptySource->clip == clips[0] || t.emptySource->clip == clips[1]);
    }
    // Spent in the menu too; not while exhausted.
    EXPECT_FLOAT_EQ(t.punchint, limit ? 50 : 49);
    // A second drive frame without a new start stays silent.
    t.inPunchRight1 = true;
    t.PlayerPunch();
    EXPECT_EQ(t.emptySource->playCount(), plays);
  }
}

TEST(PressHandlers, SetAndClearOnlyTheirFlags) {
  FighterRig rig;
  TovController& t = *rig.tov;
  struct Case {
    void (TovController::*down)();
    void (TovController::*up)();
    bool TovController::*held;
    bool TovController::*first;  // nullptr for the walk buttons
  };
  const Case cases[] = {
      {&TovController::attackL1PressDown, &TovController::attackL1PressUp, &TovController::attackL1,
       &TovController::firstattackL1},
      {&TovController::attackR1PressDown, &TovController::attackR1PressUp, &TovController::attackR1,
       &TovController::firstattackR1},
      {&TovController::attackL2PressDown, &TovController::attackL2PressUp, &TovController::attackL2,
       &TovController::firstattackL2},
      {&TovController::attackR2PressDown, &TovController::attackR2PressUp, &TovController::attackR2,
       &TovController::firstattackR2},
      {&TovController::left1PressDown, &TovController::left1PressUp, &TovController::left1, nullptr},
      {&TovController::right1PressDown, &TovController::right1PressUp, &TovController::right1, nullptr},
      {&TovController::left2PressDown, &TovController::left2PressUp, &TovController::left2, nullptr},
      {&TovController::right2PressDown, &TovController::right2PressUp, &TovController::right2, nullptr},
  };
  for (const Case& c : cases) {
    (t.*c.down)();
    EXPECT_TRUE(t.*c.held);
    if (c.first) {
      EXPECT_TRUE(t.*c.first);
    }
    (t.*c.up)();
    EXPECT_FALSE(t.*c.held);
    if (c.first) {
      EXPECT_TRUE(t.*c.first);  // the first-press flag waits for the fist throw
    }
  }
}

TEST(Reflection, OperationsAndDesignerFieldsAreKnownByName) {
  registerGameComponents();
  const TypeInfo* t = Registry::get().find("TovController");
  ASSERT_NE(t, nullptr);
  for (const char* n :
       {"ActivateRagdoll",     "DeactivateRagdoll", "MassForce",         "armdeactiveragdoll", "armactiveragdoll",
        "armdeactiveragdoll2", "armactiveragdoll2", "setTriggersOn",     "setTriggersOff",     "attackL1PressDown",
        "attackR1PressDown",   "attackL2PressDown", "attackR2PressDown", "attackL1PressUp",    "attackR1PressUp",
        "attackL2PressUp",     "attackR2PressUp",   "left1PressDown",    "right1PressDown",    "left2PressDown",
        "right2PressDown",     "left1PressUp",      "right1PressUp",     "left2PressUp",       "right2PressUp"})
    EXPECT_TRUE(t->hasMethod(n)) << n;
  for (const char* n :
       {"Root", "LeftFoot", "RightHandCol", "forceTransform", "COMP", "emptClips", "energyOk", "joint2j", "playerint",
        "menubool", "slerpTime", "armResetTime", "force", "punchForce", "punchRight2", "inKick_R1", "startBool"})
    EXPECT_NE(t->field(n), nullptr) << n;
  const TypeInfo* g = Registry::get().find("gamecontrol");
  ASSERT_NE(g, nullptr);
  for (const char* n : {"whatPlayer", "sliderbool1", "sliderbool2", "sliderboolBot", "botyakin", "health1float",
                        "health2float", "isp1win", "isp2win"})
    EXPECT_NE(g->field(n), nullptr) << n;
  for (const char* c : {"FeetContact", "HandContact", "BackForceControl"})
    EXPECT_NE(Registry::get().find(c), nullptr) << c;
}

}  // namespace
}  // namespace rr::test
