// The fighter body of the content on its joint drives, in the Sandbox:
// standing, taking a hit, going limp, pushing, and the arm poses.
#include <algorithm>
#include <cstdio>

#include "physics_fighters.h"

namespace rr::test {
namespace {

// Angle in degrees between an object's up axis and the world's: 0 is upright, 90 lies flat. The
// clamp matters because rounding can leave the dot product just above 1, where acos returns NaN.
float tiltDeg(const Transform& t) { return std::acos(std::clamp(dot(t.up(), Vec3::up()), -1.0f, 1.0f)) * kRad2Deg; }

TEST_F(SandboxTest, TheBodyIsAbout185TallAnd62KgAndFacesItsSide) {
  // The sum takes in the two hand bodies as well as the thirteen parts.
  EXPECT_NEAR(red.mass(), 62.0f, 1.0f);
  // 0.11 is the radius of the head's sphere, so centre plus radius is the crown; the centre itself
  // rests near 1.74.
  EXPECT_NEAR(red.head().position().y + 0.11f, 1.85f, 0.01f);
  EXPECT_EQ(red.parts[1]->name, "Tov_BodyP1");
  EXPECT_EQ(blue.parts[1]->name, "Tov_BodyP2");
  EXPECT_NEAR(red.root().forward().x, 1.0f, 1e-4f);
  EXPECT_NEAR(blue.root().forward().x, -1.0f, 1e-4f);
  EXPECT_EQ(red.rightHand->object().tag, "redHand");
  EXPECT_EQ(blue.leftHand->object().tag, "blueHand");
}

TEST_F(SandboxTest, StandsSixtySecondsOnTheStandingDrivesWithNoDamper) {
  red.standing();
  blue.standing();
  // Read before any step has run, so the deviation also counts the settling after the drives are
  // switched.
  const float restRed = red.head().position().y, restBlue = blue.head().position().y;
  const Vec3 startRed = red.root().position();
  float worst = 0;
  StepWatch& w = watch();
  w.before = [&] {
    // Keeps the largest deviation of either head at any step, so a brief sag fails the test even
    // if the body recovers by the end.
    worst =
        std::max({worst, std::fabs(red.head().position().y - restRed), std::fabs(blue.head().position().y - restBlue)});
    // The gait presses each foot down every physics step: the fighters stay awake.
    for (auto* f : {&red, &blue})
      for (size_t i : {11, 12}) f->bodies[i]->addForce(Vec3{0, -25 * 0.02f, 0}, ForceMode::Impulse);
  };
  rt->runSeconds(60);
  std::printf("[figure] standing 60 s: worst head deviation %.4f m over %d steps, root moved %.4f m\n", worst, w.steps,
              distance(red.root().position(), startRed));
  EXPECT_LT(worst, 0.05f);
  EXPECT_EQ(w.nonFinite, 0);
  // 60 s at 0.02 s a step is 3000 steps; one fewer is allowed for rounding at the end.
  EXPECT_GE(w.steps, 2999);
  EXPECT_FALSE(red.bodies[0]->isSleeping());
  EXPECT_LT(tiltDeg(red.parts[1]->transform()), 5.0f);
  EXPECT_LT(distance(red.root().position(), startRed), 0.05f) << "stays where it stood";
}

TEST_F(SandboxTest, AHitPushStandsUpAgainWithinFiveSeconds) {
  red.standing();
  blue.standing();
  rt->runSeconds(1);
  const float rest = red.head().position().y;
  // The velocity change goes to the root body alone; the other parts are dragged along through
  // their joints.
  red.hit(10, 10);
  // -1 means not upright at present.
  double start = Time::timeAsDouble(), uprightAt = -1;
  float lowest = rest;
  StepWatch& w = watch();
  w.before = [&] {
    float y = red.head().position().y;
    lowest = std::min(lowest, y);
    bool upright = std::fabs(y - rest) < 0.05f && tiltDeg(red.parts[1]->transform()) < 10.0f;
    // Any step out of the upright band clears the time, so what remains is the start of the last
    // unbroken upright stretch. The hook first runs before the hit has moved anything and may
    // record that moment; the fall then wipes it.
    if (!upright) uprightAt = -1;
    else if (uprightAt < 0) uprightAt = Time::timeAsDouble();
  };
  // One second longer than the limit, so a recovery at 5.5 s is reported with its time instead of
  // as no recovery.
  rt->runSeconds(6);
  std::printf("[figure] hit push: upright again %.2f s after the hit (head dipped to %.3f m)\n", uprightAt - start,
              lowest);
  ASSERT_GE(uprightAt, 0) << "not upright at the end";
  EXPECT_LT(uprightAt - start, 5.0);
  EXPECT_EQ(w.nonFinite, 0);
}

TEST_F(SandboxTest, TheFullRagdollSwitchAndAThrowPutTheHeadOnTheFloorWithinThreeSeconds) {
  red.standing();
  blue.standing();
  rt->runSeconds(1);
  PartLog& headLog = attach<PartLog>(*red.parts[2]);
  // Both springs are read before the switch, as the values the ragdoll must leave alone.
  const float torso = red.joints[1]->angularXDrive.positionSpring;
  const float leftArm = red.joints[5]->angularYZDrive.positionSpring;
  red.ragdoll();
  red.hit(10, 30);
  const double start = Time::timeAsDouble();
  double floorAt = -1;
  StepWatch& w = watch();
  // Scans the log ahead of each step and keeps only the first time, so the result can be up to one
  // step later than the contact.
  w.before = [&] {
    if (floorAt < 0)
      for (auto& c : headLog.contacts)
        if (c.otherLayer() == Engine::get().layerNumber("Ground")) floorAt = Time::timeAsDouble();
  };
  rt->runSeconds(4);
  std::printf("[figure] ragdoll throw: head on the floor %.2f s after the switch\n", floorAt - start);
  ASSERT_GE(floorAt, 0);
  EXPECT_LT(floorAt - start, 3.0);
  EXPECT_EQ(w.nonFinite, 0);
  // Torso and left arm kept their drives.
  EXPECT_EQ(red.joints[1]->angularXDrive.positionSpring, torso);
  EXPECT_EQ(red.joints[5]->angularYZDrive.positionSpring, leftArm);
  // The ragdoll sets 25 on the joints it touches; a torso spring that was already 25 would make
  // the equality check above prove nothing.
  EXPECT_GT(torso, 25.0f);
}

TEST_F(SandboxTest, TenThousandStepsOfTwoFightersPushingEachOtherStayFinite) {
  red.standing();
  blue.standing();
  StepWatch& w = watch();
  int n = 0;
  w.before = [&] {
    // Chest to chest, with a shove now and then.
    Vec3 d = (blue.parts[1]->transform().position() - red.parts[1]->transform().position()).normalized();
    // Equal and opposite pushes along the line between the chests, worked out afresh each step as
    // the bodies move.
    red.bodies[1]->addForce(d * 400.0f);
    blue.bodies[1]->addForce(-d * 400.0f);
    // Fires on steps 500, 1000 and so on up to 10000, twenty shoves in all.
    if (++n % 500 == 0) {
      red.hit(10, 10);
      blue.bodies[2]->addForce(Vec3{0, 5, 0}, ForceMode::VelocityChange);
    }
  };
  while (w.steps < 10001) rt->frame();
  // The watcher checks each step at the start of the next, so 10001 calls cover 10000 finished
  // steps; the direct check below covers the state after the last one.
  EXPECT_EQ(w.nonFinite, 0);
  EXPECT_TRUE(physicsStateFinite());
  for (auto* f : {&red, &blue})
    for (auto* p : f->parts) {
      Vec3 pos = p->transform().position();
      EXPECT_TRUE(pos.isFinite());
      EXPECT_LT(std::fabs(pos.x), 10.0f);
      EXPECT_GT(pos.y, -0.5f) << "nothing fell through the floor";
    }
}

TEST_F(SandboxTest, ArmTargetsGiveTheGuardAndAForwardPunchMirroredOnTheLeft) {
  red.standing();
  blue.standing();
  rt->runSeconds(1.5);
  // In the root's frame z is forward, y up and x sideways, so the numbers don't depend on where
  // Red stands or which way it faces.
  auto local = [&](RigidBody* fist) { return red.root().inverseTransformPoint(fist->transform().position()); };
  // Guard (the content's rest targets): fists before the chin, elbows low.
  Vec3 gr = local(red.rightHand), gl = local(red.leftHand);
  Vec3 head = red.root().inverseTransformPoint(red.head().position());
  std::printf("[figure] guard fists (fighter frame): right (%.2f %.2f %.2f) left (%.2f %.2f %.2f)\n", gr.x, gr.y, gr.z,
              gl.x, gl.y, gl.z);
  EXPECT_GT(gr.z, 0.15f);
  EXPECT_NEAR(gr.y, head.y - 0.15f, 0.08f) << "about chin height";
  // Mirrored arms differ only in the sign of x; height and reach must agree.
  EXPECT_NEAR(gl.x, -gr.x, 0.02f);
  EXPECT_NEAR(gl.y, gr.y, 0.02f);
  EXPECT_NEAR(gl.z, gr.z, 0.02f);
  Vec3 elbow = red.root().inverseTransformPoint(red.parts[4]->transform().position());
  EXPECT_LT(elbow.y, gr.y);

  // Punch targets on both arms (left = right with x and z negated).
  red.joints[3]->setTargetRotation({0.74f, 0.04f, 0, 1});
  red.joints[4]->setTargetRotation({0.2f, 0, 0, 1});
  red.joints[5]->setTargetRotation({-0.74f, 0.04f, 0, 1});
  red.joints[6]->setTargetRotation({-0.2f, 0, 0, 1});
  rt->runSeconds(1);
  Vec3 pr = local(red.rightHand), pl = local(red.leftHand);
  std::printf("[figure] punch fists (fighter frame): right (%.2f %.2f %.2f) left (%.2f %.2f %.2f)\n", pr.x, pr.y, pr.z,
              pl.x, pl.y, pl.z);
  EXPECT_GT(pr.z, gr.z + 0.25f) << "thrown forward";
  EXPECT_GT(pr.z, 0.5f);
  EXPECT_NEAR(pr.y, head.y - 0.1f, 0.08f) << "at the height of a chin";
  EXPECT_NEAR(pl.x, -pr.x, 0.02f);
  EXPECT_NEAR(pl.z, pr.z, 0.02f);
  // Checks that the drives really brought the arm joints to their targets, not just that the fists
  // ended up in plausible places.
  for (size_t i : {3, 4, 5, 6}) EXPECT_LT(red.joints[i]->angleToTarget(), 8.0f) << "joint " << i;
}

TEST_F(SandboxTest, LegTargetXBendsHipForwardAndNegativeXFoldsTheKnee) {
  red.standing();
  blue.standing();
  rt->runSeconds(0.5);
  // Lift the right thigh (+x on the hip) and fold the shin (-x on the knee),
  // as a forward step does.
  red.joints[7]->setTargetRotation({0.5f, 0, 0, 1});
  // Scaled to unit length, (x, 0, 0, 1) is a turn of 2·atan(x): about 53 degrees for the hip's 0.5
  // and 77 for the knee's 0.8, the other way.
  red.joints[8]->setTargetRotation({-0.8f, 0, 0, 1});
  rt->runSeconds(0.6);
  const Transform& r = red.root();
  // Limb directions (hip to knee, knee to ankle) in the fighter's frame.
  Quat toFighter = r.rotation().inverse();
  // A limb's up axis runs towards its upper end, so it is negated to point down the limb. Only the
  // rotation is undone, since these are directions and not points.
  Vec3 thigh = toFighter * (red.parts[7]->transform().up() * -1.0f);
  // With thigh (0, -0.6, 0.8) and shin (0, -0.9, -0.4) the cross product's x is 0.24 + 0.72 =
  // 0.96; a straight leg gives 0.
  Vec3 shin = toFighter * (red.parts[8]->transform().up() * -1.0f);
  EXPECT_GT(thigh.z, 0.4f) << "thigh swung forward";
  // Signed turn from thigh to shin about the fighter's left-right line:
  // positive folds the shin back behind the thigh.
  EXPECT_GT(cross(thigh, shin).x, 0.5f) << "shin folded back";
}

}  // namespace
}  // namespace rr::test
