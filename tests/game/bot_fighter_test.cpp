// The computer fighter on the small fighter rig: its energy (0.5 a driven arm
// a frame), held attacks, releases that stop every sequence of the fighter,
// arm returns in real time, the standing drives from creation on and the left
// arm that the standing switch and the pose reset leave alone.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/register.h"
#include "fighter_rig.h"
#include "platform/audio/audio.h"
#include "platform/core/reflect.h"
#include "platform/render/components.h"

namespace rr::test {
namespace {

constexpr float kDt = 1.0f / 60;

// The bot's frame step alone, as the frame loop would call it.
void frame(BotRig& rig) {
  // The frame step is called without an engine frame around it, so the frame time it reads has to
  // be set by hand.
  BotRig::setFrameTime(kDt);
  rig.bot->onFrame();
}

// Whole engine frames (physics, frame steps, sequences).
void ticks(int n) {
  for (int i = 0; i < n; ++i) Engine::get().runFrame(Engine::kTickSeconds);
}

// Creation has already run the standing switch on the rig. Putting the content's drive back on the
// joints lets a test tell a joint that a switch set from one it left alone.
void resetDrives(BotRig& rig) {
  for (ConfigurableJoint* j : rig.joints) j->setDrive(kContentDrive);
}

// ---- energy ---------------------------------------------------------------------

struct EnergyCase {
  const char* what;
  bool left, right, exhausted;
  // The expected value is written as its sum, regeneration first and then 0.5 an arm: one arm
  // takes 50 to 50.2 and then 49.7, both arms to 49.2.
  float start, after;  // punchint2 before and after one frame
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message in place of the struct's raw bytes.
void PrintTo(const EnergyCase& c, std::ostream* os) { *os << c.what; }

class BotEnergy : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(BotEnergy, EachDrivenArmCostsHalfAUnitAFrameAfterRegeneration) {
  const EnergyCase& c = GetParam();
  BotRig rig;
  botController& b = *rig.bot;
  b.punchint2 = c.start;
  b.punchlimitbool2 = c.exhausted;
  // Held attacks keep the arms engaged (no release this frame).
  if (c.left) b.attackL2PressDown();
  if (c.right) b.attackR2PressDown();
  b.armReset();  // engages the held arms
  frame(rig);
  EXPECT_FLOAT_EQ(b.punchint2, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotEnergy,
    ::testing::Values(EnergyCase{"no_arm_regenerates", false, false, false, 50, 50.2f},
                      EnergyCase{"left_arm", true, false, false, 50, 50.2f - 0.5f},
                      EnergyCase{"right_arm", false, true, false, 50, 50.2f - 0.5f},
                      EnergyCase{"both_arms_cost_one", true, true, false, 50, 50.2f - 1.0f},
                      EnergyCase{"exhausted_spends_nothing", true, true, true, 50, 50.2f},
                      EnergyCase{"just_below_99_climbs_past_it", false, false, false, 98.9f, 98.9f + 0.2f},
                      EnergyCase{"at_99_stays", false, false, false, 99, 99},
                      EnergyCase{"driven_at_99_spends_without_regenerating", true, false, false, 99, 98.5f}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BotEnergy, RegenerationIsAlwaysPointTwoAndComingDownToTheLimitStartsTheRefill) {
  BotRig rig;
  botController& b = *rig.bot;
  b.canPunch = false;  // a player fighter would regenerate 0.25 here
  b.punchint2 = 20;
  frame(rig);
  EXPECT_FLOAT_EQ(b.punchint2, 20.2f);

  AudioClip* low = &AudioClip::add("test_bot_low", std::vector<float>(4410, 0.0f));
  b.energySource = Engine::get().createObject("BotEnergySound").addComponent<AudioSource>();
  b.energyLow = low;
  b.stunparticle = Engine::get().createObject("BotStun").addComponent<ParticleSystem>();
  Engine::get().activatePending();
  b.punchint2 = 10.1f;  // above the limit: nothing
  frame(rig);
  EXPECT_FALSE(b.punchlimitbool2);
  EXPECT_FALSE(rig.gc->sliderboolBot);
  b.punchint2 = 9.7f;  // stepped past it, as the arms' 0.5 a frame does
  frame(rig);
  EXPECT_TRUE(b.punchlimitbool2);
  EXPECT_TRUE(rig.gc->sliderboolBot);
  EXPECT_FALSE(rig.gc->sliderbool2) << "the computer fighter's refill, not Blue's";
  EXPECT_EQ(b.energySource->clip, low);
  EXPECT_TRUE(b.energySource->isPlaying());
  EXPECT_TRUE(b.stunparticle->isPlaying());
}

// ---- attacks, releases and returns ------------------------------------------------

TEST(BotArms, AHeldAttackKeepsItsArmEngagedEveryFrameAndThrowsTheFistOnce) {
  BotRig rig;
  botController& b = *rig.bot;
  rig.parts[0]->transform().setRotation(Quat::euler(0, -90, 0));  // Blue faces -x
  b.punchint2 = 50;
  b.attackL2PressDown();
  const size_t before = Engine::get().runningSequences();
  for (int i = 0; i < 10; ++i) {
    // The target is read before the frame, so the check below covers one step of the slerp from
    // wherever the last frame left the arm.
    Quat upper = rig.target(5);
    frame(rig);
    SCOPED_TRACE(i);
    EXPECT_TRUE(b.attackl2);  // what Red's detectors read
    EXPECT_TRUE(b.inPunchL);
    // The frame that engages the arm is left out. From the second on, the target covers the
    // fraction kDt * slerpTime of the way that remains to the punch pose.
    if (i > 0) expectQuatNear(rig.target(5), slerp(upper, FighterBody::kPunchUpperLeft, kDt * b.slerpTime));
  }
  // A release starts the arm's return as a sequence, so an unchanged count means that the held arm
  // was not let go in any of the ten frames.
  EXPECT_EQ(Engine::get().runningSequences(), before) << "no release while held";
  EXPECT_NEAR(rig.leftHand->velocity().x, -b.punchForce, 1e-4f);  // thrown once, along the root's forward
  EXPECT_FALSE(b.firstattackl2);
  EXPECT_NEAR(rig.rightHand->velocity().x, 0, 1e-6f);
  // Released once, on the first frame after the brain lets go.
  b.attackL2PressUp();
  frame(rig);
  EXPECT_FALSE(b.inPunchL);
  // The extra sequence is the arm's return, waiting out its delay. frame() runs no sequences, so
  // it is still there at the second count below.
  EXPECT_EQ(Engine::get().runningSequences(), before + 1);
  frame(rig);
  EXPECT_EQ(Engine::get().runningSequences(), before + 1);
}

// Exhausted, or while the refill holds punching off, a press throws no
// fist (the arm still answers); with a full bar again it does.
TEST(BotArms, NoFistIsThrownWhileExhaustedOrRefilling) {
  BotRig rig;
  botController& b = *rig.bot;
  auto thrown = [&] { return dot(rig.rightHand->velocity(), rig.parts[0]->transform().forward()); };
  b.punchlimitbool2 = true;
  b.attackR2PressDown();
  frame(rig);
  EXPECT_NEAR(thrown(), 0, 1e-6f);
  EXPECT_TRUE(b.inPunchR);
  b.attackR2PressUp();
  b.punchlimitbool2 = false;
  b.canPunch = false;  // the refill step
  b.attackR2PressDown();
  frame(rig);
  EXPECT_NEAR(thrown(), 0, 1e-6f);
  b.attackR2PressUp();
  b.canPunch = true;
  b.attackR2PressDown();
  frame(rig);
  EXPECT_NEAR(thrown(), b.punchForce, 1e-4f);
}

// Holds the given attacks, engages them, then lets go as told, frame by frame.
struct ReleaseCase {
  const char* what;
  std::vector<std::function<void(botController&)>> letGo;  // one entry a frame
  bool leftReturns, rightReturns;
};
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.what; }

class BotRelease : public ::testing::TestWithParam<ReleaseCase> {};

// A release stops the fighter's running sequences and then starts its own arm's return. With two
// releases close together the later one therefore wins, and the earlier arm stays in its punch
// pose.
TEST_P(BotRelease, EachReleaseStopsEverySequenceOfTheFighter) {
  const ReleaseCase& c = GetParam();
  BotRig rig;
  botController& b = *rig.bot;
  b.attackL2PressDown();
  b.attackR2PressDown();
  ticks(2);
  // Without both arms engaged there would be nothing to release, and the checks below would fail
  // or pass for the wrong reason.
  ASSERT_TRUE(b.inPunchL && b.inPunchR);
  for (const auto& step : c.letGo) {
    step(b);
    // One tick lies between two releases, about 0.017 s, well inside the 0.1 s wait. The first
    // arm's return is thus still pending when the second release comes.
    ticks(1);
  }
  EXPECT_FALSE(b.inPunchL || b.inPunchR);
  const Quat left = rig.target(5), right = rig.target(3);
  ticks(20);  // well past armResetTime (0.1 s)
  // The lock flag is set by a return that runs to its end, so a cancelled return leaves it false.
  EXPECT_EQ(b.armLockL, c.leftReturns);
  EXPECT_EQ(b.armLockR, c.rightReturns);
  // An arm whose return was cancelled stays where its punch left it.
  EXPECT_EQ(rig.target(5).exactlyEquals(left), !c.leftReturns);
  // The comparison is exact because a cancelled arm must not drift at all. The targets were taken
  // after the last release, so movement from the punch itself does not count.
  EXPECT_EQ(rig.target(3).exactlyEquals(right), !c.rightReturns);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotRelease,
                         ::testing::Values(ReleaseCase{"left_then_right_only_the_right_returns",
                                                       {[](botController& b) { b.attackL2PressUp(); },
                                                        [](botController& b) { b.attackR2PressUp(); }},
                                                       false,
                                                       true},
                                           // The left release cancels the right arm's return that was still waiting.
                                           ReleaseCase{"right_then_left_cancels_the_right_return",
                                                       {[](botController& b) { b.attackR2PressUp(); },
                                                        [](botController& b) { b.attackL2PressUp(); }},
                                                       true,
                                                       false},
                                           // The left arm is released first, so its return is stopped by the right's.
                                           ReleaseCase{"both_in_one_frame_only_the_right_returns",
                                                       {[](botController& b) {
                                                         b.attackL2PressUp();
                                                         b.attackR2PressUp();
                                                       }},
                                                       false,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.what); });

// The arm return waits armResetTime of wall-clock time: at game speed 0.5 a
// tick is 1/120 s of game time but still 1/60 s of real time.
TEST(BotArms, TheReturnDelayIsRealTimeAtAnyGameSpeed) {
  // The flag is taken by reference so that the loop sees it change. The cap of 200 ticks turns a
  // flag that is not set into a wrong count, not an endless loop.
  auto ticksUntil = [](const bool& flag) {
    int n = 0;
    while (!flag && n < 200) {
      ticks(1);
      ++n;
    }
    return n;
  };
  // The counts outlive the two blocks, while each rig ends with its own. Both rigs use the one
  // shared engine, so the first has to be gone before the second is built.
  int bot = 0, player = 0;
  {
    BotRig rig;
    botController& b = *rig.bot;
    b.armResetTime = 0.25f;
    Time::setTimeScale(0.5f);
    b.attackR2PressDown();
    ticks(2);
    b.attackR2PressUp();
    // The wait begins in this tick, and the count starts with the next one: 0.25 s at 60 ticks a
    // second of real time gives 15.
    ticks(1);  // released in this tick's frame step
    ASSERT_FALSE(b.inPunchR);
    bot = ticksUntil(b.armLockR);
  }
  {
    // A player's return waits game time.
    FighterRig rig({.playerint = 2, .mode = 2});
    TovController& t = *rig.tov;
    t.armResetTime = 0.25f;
    Time::setTimeScale(0.5f);
    // The return is started directly, with no release tick before it. Its 0.25 s pass in steps of
    // 1/120 s of game time, which gives 30 ticks.
    t.startSequence(t.waitForArmR2());
    player = ticksUntil(t.armLockR2);
  }
  // The time scale is shared by the whole test program, so it is put back before later tests run
  // their ticks.
  Time::setTimeScale(1);
  EXPECT_EQ(bot, 15);     // 0.25 s × 60 ticks a second of real time
  EXPECT_EQ(player, 30);  // twice as many ticks at half speed
}

// ---- drives and poses -----------------------------------------------------------

constexpr float B = 5000, P = 500, A = 500, O = 25, K = 0;

struct BotSwitchCase {
  const char* what;
  // A function, not a method pointer, so that a row can change a field before it calls the switch,
  // as the playerint row does.
  std::function<void(botController&)> run;
  // One spring a joint, in the order of the rig's joints and kPartNames. K is 0 and is read as
  // unchanged, so a switch that sets a spring to 0 could not be described here.
  std::array<float, 13> springs;  // K: the content's drive is left alone
};
void PrintTo(const BotSwitchCase& c, std::ostream* os) { *os << c.what; }

class BotSwitch : public ::testing::TestWithParam<BotSwitchCase> {};

// Indices 5 and 6 are the left arm. The two whole-body switches hold K there, while the two arm
// switches, which act around a refill, give it springs of their own. Index 1 is K in all the rows:
// none of these switches drives that joint.
TEST_P(BotSwitch, NeverTouchesTheLeftArmButInARefill) {
  const BotSwitchCase& c = GetParam();
  BotRig rig;
  // Creation has already made the fighter stand, so without this the DeactivateRagdoll row would
  // pass even if the call did nothing.
  resetDrives(rig);
  c.run(*rig.bot);
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(kPartNames[i]);
    ConfigurableJoint* j = rig.joints[i];
    // K is an exact 0 from the table, so comparing floats with == holds here. One value from each
    // of the two drives is enough to show that the joint still has the content's settings.
    if (c.springs[i] == 0) {
      EXPECT_EQ(j->angularXDrive.positionSpring, kContentDrive.positionSpring);
      EXPECT_EQ(j->angularYZDrive.maximumForce, kContentDrive.maximumForce);
    } else {
      expectDrive(j->angularXDrive, c.springs[i]);
      expectDrive(j->angularYZDrive, c.springs[i]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, BotSwitch,
    ::testing::Values(BotSwitchCase{"ActivateRagdoll",
                                    [](botController& b) { b.ActivateRagdoll(); },
                                    {O, K, O, O, O, K, K, O, O, O, O, O, O}},
                      BotSwitchCase{"DeactivateRagdoll",
                                    [](botController& b) { b.DeactivateRagdoll(); },
                                    {B, K, P, A, A, K, K, P, P, P, P, P, P}},
                      BotSwitchCase{"armdeactiveragdoll2",
                                    [](botController& b) { b.armdeactiveragdoll2(); },
                                    {K, K, K, O, P, O, P, K, K, K, K, K, K}},
                      BotSwitchCase{"armactiveragdoll2",
                                    [](botController& b) { b.armactiveragdoll2(); },
                                    {K, K, K, A, A, P, P, K, K, K, K, K, K}},
                      // With playerint 1 the arm switches still act: the computer fighter has no test of it.
                      BotSwitchCase{"armactiveragdoll2_any_playerint",
                                    [](botController& b) {
                                      b.playerint = 1;
                                      b.armactiveragdoll2();
                                    },
                                    {K, K, K, A, A, P, P, K, K, K, K, K, K}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BotSetup, AFreshComputerFighterStandsOnItsDrivesBeforeItsFirstPhysicsStep) {
  BotRig bot;  // creation ran: setup, then the standing switch
  // These are the springs of the DeactivateRagdoll row above. No tick and no frame runs in this
  // test, so they must come from creation alone, or the body would sag in its first physics step.
  const std::array<float, 13> standing = {B, K, P, A, A, K, K, P, P, P, P, P, P};
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(kPartNames[i]);
    if (standing[i] == 0) {
      EXPECT_EQ(bot.joints[i]->angularXDrive.positionSpring, kContentDrive.positionSpring);
    } else {
      expectDrive(bot.joints[i]->angularXDrive, standing[i]);
    }
  }
  EXPECT_TRUE(bot.bot->balanced);
  // The pose reset is only asked for at creation; the first physics step carries it out and clears
  // the flag.
  EXPECT_TRUE(bot.bot->ResetPose);
  EXPECT_EQ(bot.bot->Tov_Parts.size(), 13u);
  EXPECT_EQ(bot.bot->gamecontrol, bot.gc);
}

TEST(BotPose, ThePoseResetPutsTorsoAndRightArmBackAndLeavesTheLeftArm) {
  BotRig rig;
  botController& b = *rig.bot;
  // This is not a unit quaternion (its squares add up to 1.14). The exact comparison below
  // therefore also needs the joint to keep the target as given, without normalizing it.
  const Quat moved{0.3f, 0.1f, 0.2f, 1};
  // Joint 1 is the torso, 3 and 4 the right arm, 5 and 6 the left. All five are moved, so an arm
  // that is left alone can be told from one that is put back.
  for (int i : {1, 3, 4, 5, 6}) rig.joints[i]->setTargetRotation(moved);
  b.ResetPose = true;
  // The reset belongs to the physics step, not the frame step, and uses up its request: the flag
  // is false afterwards.
  b.onPhysicsStep();
  EXPECT_FALSE(b.ResetPose);
  for (int i : {1, 3, 4}) EXPECT_TRUE(rig.target(i).exactlyEquals(contentTarget(i))) << i;
  for (int i : {5, 6}) EXPECT_TRUE(rig.target(i).exactlyEquals(moved)) << i;
}

TEST(BotArms, InARefillTheLeftArmDriftsToThePunchPoseAndTheRightToTheGuard) {
  BotRig rig;
  botController& b = *rig.bot;
  // The fraction of the remaining way that one call covers. The left arm takes it whole and the
  // right arm a fifth of it, so the right returns to its guard more slowly.
  const float f = kDt * b.slerpTime;
  // One call moves all four targets, so they have to be read before it.
  const Quat l5 = rig.target(5), l6 = rig.target(6), r3 = rig.target(3), r4 = rig.target(4);
  // The switch reads the frame time for its slerps. Called outside a frame, it would otherwise
  // work with whatever time was set last.
  BotRig::setFrameTime(kDt);
  b.armdeactiveragdoll2();
  expectQuatNear(rig.target(5), slerp(l5, FighterBody::kPunchUpperLeft, f));
  expectQuatNear(rig.target(6), slerp(l6, FighterBody::kPunchLowerLeft, f));
  expectQuatNear(rig.target(3), slerp(r3, Quat{b.joint1x, b.joint1y, b.joint1z, b.joint1j}, f * 0.2f));
  expectQuatNear(rig.target(4), slerp(r4, Quat{b.joint2x, b.joint2y, b.joint2z, b.joint2j}, f * 0.2f));
}

// ---- walking and triggers -------------------------------------------------------

TEST(BotWalk, ItsButtonsPushBeforeTheFightStartsAndRightGoesTowardsPlusX) {
  // startBool is false, which shows that the walk buttons do not wait for the fight to start.
  BotRig rig({.playerint = 2, .mode = 1, .startBool = false});
  botController& b = *rig.bot;
  b.bodyRigid = rig.bodies[1];
  b.force = 2;
  // With the push facing -x, walking right has to go against forceObj's forward. A button that
  // simply followed that forward would fail the first check.
  rig.forceObj->transform().setRotation(Quat::euler(0, -90, 0));  // Blue's push faces -x
  b.right2PressDown();
  frame(rig);
  EXPECT_GT(rig.bodies[1]->velocity().x, 0);
  b.right2PressUp();
  b.left2PressDown();
  frame(rig);
  // The first frame to the left has to undo the speed gained to the right; the second brings the
  // velocity below zero.
  frame(rig);
  EXPECT_LT(rig.bodies[1]->velocity().x, 0);
}

TEST(BotTriggers, TheFeetGoToFootBackAndBackToPlayer1) {
  BotRig rig;
  // The feet change layers by name, so the names must be known to the engine before the triggers
  // are switched.
  Engine::get().setLayers({"Default", "backforce", "FootBack", "Player_1"});
  // The switch turns colliders into triggers and back, so the rig's parts are given colliders here
  // for the test to look at.
  for (SceneObject* p : rig.parts) p->addComponent<Collider>();
  botController& b = *rig.bot;
  b.setTriggersOn();
  // Parts 11 and 12 are the two feet. Their layer changes together with the trigger state of the
  // body's colliders.
  EXPECT_EQ(rig.parts[11]->layerName(), "FootBack");
  EXPECT_EQ(rig.parts[12]->layerName(), "FootBack");
  EXPECT_TRUE(rig.parts[1]->getComponent<Collider>()->isTrigger());
  b.setTriggersOff();
  EXPECT_EQ(rig.parts[11]->layerName(), "Player_1");
  EXPECT_FALSE(rig.parts[1]->getComponent<Collider>()->isTrigger());
}

// ---- swing sound ------------------------------------------------------------------

TEST(BotSwing, AHeldArmStartsOneSwingAndANewOneOnlyOnceItHasPlayedOut) {
  BotRig rig;
  botController& b = *rig.bot;
  b.emptySource = Engine::get().createObject("Swing").addComponent<AudioSource>();
  b.emptClips = {&AudioClip::add("test_bot_swing", std::vector<float>(4410, 0.0f))};  // 0.1 s
  Engine::get().activatePending();
  // Ten driven frames cost a net 0.3 each, about 3 in all, so from 90 the fighter stays far from
  // the exhaustion limit while the swings are counted.
  b.punchint2 = 90;
  b.attackR2PressDown();
  // Three ticks are 0.05 s, half the clip. Although the arm is held on each of them, the swing
  // must have started just once.
  ticks(3);
  EXPECT_EQ(b.emptySource->playCount(), 1u);
  // Ten ticks in all are about 0.17 s: enough for the first clip to play out and a second to
  // start, but too short for a third.
  ticks(7);  // past the clip's 0.1 s: the next frame starts another
  EXPECT_EQ(b.emptySource->playCount(), 2u);
  b.punchlimitbool2 = true;  // exhausted: no swing
  // Ten more ticks outlast the second clip, so a third swing would have started by now had
  // exhaustion not held it back.
  ticks(10);
  EXPECT_EQ(b.emptySource->playCount(), 2u);
}

// ---- content names ------------------------------------------------------------------

TEST(BotReflection, ContentCanFillTheComputerFightersFieldsAndCallItsHandlers) {
  // The types have to be registered before the registry can find them by name.
  registerGameComponents();
  const TypeInfo* t = Registry::get().find("botController");
  ASSERT_NE(t, nullptr);
  for (const char* n : {"ActivateRagdoll", "DeactivateRagdoll", "MassForce", "armdeactiveragdoll2", "armactiveragdoll2",
                        "setTriggersOn", "setTriggersOff", "attackL2PressDown", "attackL2PressUp", "attackR2PressDown",
                        "attackR2PressUp", "left2PressDown", "left2PressUp", "right2PressDown", "right2PressUp"})
    EXPECT_TRUE(t->hasMethod(n)) << n;
  // Absent names count as much as present ones: the handlers of player 1 must not be offered on
  // the computer fighter, where content could otherwise bind a button to them.
  for (const char* n : {"armdeactiveragdoll", "attackL1PressDown", "left1PressDown"})
    EXPECT_FALSE(t->hasMethod(n)) << n;
  for (const char* n : {"Root", "LeftFoot", "headimpact", "bodyimpact", "stunparticle", "punchint2",
                        "targetPunchlimit2", "playerint", "slerpTime", "armResetTime", "force", "emptClips"})
    EXPECT_NE(t->field(n), nullptr) << n;
  // The match is by exact spelling: punchint and StunParticle must be missing although punchint2
  // and stunparticle exist.
  for (const char* n : {"menubool", "punchint", "StunParticle", "punchLeft1", "inKick_L1"})
    EXPECT_EQ(t->field(n), nullptr) << n;
  // Other components point at the computer fighter through fields of differing names,
  // botController here and bot below, so each is checked under its own.
  EXPECT_NE(Registry::get().find("FeetContact")->field("botController"), nullptr);
  EXPECT_NE(Registry::get().find("BackForceControl")->field("bot"), nullptr);
  EXPECT_NE(Registry::get().find("botimpactContact"), nullptr);
  EXPECT_TRUE(Registry::get().find("botControl")->hasMethod("startFight"));
}

}  // namespace
}  // namespace rr::test
