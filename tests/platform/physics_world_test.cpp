// The physics world on small scenes built in code: joint drives, the force
// modes, contact and trigger notices, layers, joint groups, hiding, the
// trigger switch, teleports and sleep.
#include <cmath>

#include "physics_support.h"

namespace rr::test {
namespace {

float angleDeg(Quat a, Quat b) { return angle(a, b); }

// A heavy ball pivoting about its own centre on a world joint: the drive is
// the only torque, so the motion is a pure spring oscillation about the target.
struct Pendulum {
  SceneObject* obj;
  RigidBody* rb;
  ConfigurableJoint* joint;
};

class PhysicsDriveTest : public PhysicsTest {
 protected:
  Pendulum pivotBall(float mass, float radius, float spring, float damper = 0) {
    SceneObject& o = object("Ball", {0, 2, 0});
    RigidBody& b = body(o, mass, false);
    sphere(o, radius);
    auto* j = o.addComponent<ConfigurableJoint>();
    j->setDrive({spring, damper, std::numeric_limits<float>::infinity()});
    live();
    return {&o, &b, j};
  }
};

TEST_F(PhysicsDriveTest, SoftSpringSwingsAtItsNaturalPeriodWithoutLosingAmplitude) {
  // I = 0.4 m r^2 = 0.36; k = 25: period 2 pi sqrt(I / k) = 0.754 s. Started
  // 30 degrees off its target, an undamped spring swings 60 degrees, to the far
  // side, in half a period.
  Pendulum p = pivotBall(10, 0.3f, 25);
  const Quat target = Quat::angleAxis(30, Vec3::right());
  p.joint->setTargetRotation(target);
  float peak = 0, peakTime = 0;
  for (int i = 1; i <= 40; ++i) {
    steps(1);
    float a = angleDeg(p.obj->transform().rotation(), Quat::identity());
    if (a > peak) {
      peak = a;
      peakTime = float(i) * 0.02f;
    }
  }
  const float halfPeriod = 3.14159265f * std::sqrt(0.36f / 25.0f);
  EXPECT_NEAR(peakTime, halfPeriod, 0.03f);
  EXPECT_NEAR(peak, 60.0f, 3.0f);
  // The swing stays about the joint's x axis.
  Vec3 x = p.obj->transform().right();
  EXPECT_NEAR(x.x, 1.0f, 1e-3f);
}

TEST_F(PhysicsDriveTest, StiffSpringHoldsAWideTargetAgainstGravityWithNoDamper) {
  // A forearm-like capsule hanging from the world by its top end, bent to 112
  // degrees by a spring of 500 and no damper: it settles on the target (the
  // load sags it a fraction of a degree) and does not blow up.
  SceneObject& o = object("Forearm", {0, 2, 0});
  body(o, 2.0f);
  capsule(o, 0.045f, 0.36f);
  auto* j = o.addComponent<ConfigurableJoint>();
  j->anchor = {0, 0.15f, 0};
  j->setDrive({500, 0, std::numeric_limits<float>::infinity()});
  // The raw guard rotation of a lower arm: about 112 degrees.
  const Quat raw{1.31f, 0.5f, -0.5f, 1};
  j->setTargetRotation(raw);
  live();
  steps(100);
  EXPECT_LT(j->angleToTarget(), 3.0f);
  EXPECT_TRUE(j->targetRotation().exactlyEquals(raw)) << "the raw target is kept as written";
  EXPECT_TRUE(physicsStateFinite());
  // The anchor holds: the top end stays at the pivot.
  Vec3 top = o.transform().transformPoint({0, 0.15f, 0});
  EXPECT_LT(distance(top, {0, 2.15f, 0}), 0.01f);
}

TEST_F(PhysicsDriveTest, MaximumForceCapsTheDrive) {
  // The same stiff forearm with a drive limited to 1 N m cannot lift itself.
  SceneObject& o = object("Forearm", {0, 2, 0});
  body(o, 2.0f);
  capsule(o, 0.045f, 0.36f);
  auto* j = o.addComponent<ConfigurableJoint>();
  j->anchor = {0, 0.15f, 0};
  j->setDrive({500, 0, 1});
  j->setTargetRotation(Quat::angleAxis(90, Vec3::right()));
  live();
  steps(100);
  EXPECT_GT(j->angleToTarget(), 45.0f);
}

TEST_F(PhysicsDriveTest, XAndYZDrivesActOnTheirOwnAxes) {
  // Only the X drive is on: a target about x is reached, one about y is not.
  Pendulum p = pivotBall(10, 0.3f, 0);
  p.joint->angularXDrive = {200, 20, std::numeric_limits<float>::infinity()};
  p.joint->setTargetRotation(Quat::angleAxis(40, Vec3::right()));
  steps(100);
  EXPECT_LT(p.joint->angleToTarget(), 1.0f);
  p.joint->setTargetRotation(Quat::angleAxis(40, Vec3::up()));
  steps(100);
  EXPECT_GT(p.joint->angleToTarget(), 35.0f);
}

class StepCounter : public Component {
 public:
  int steps = 0;
  void onPhysicsStep() override { ++steps; }
  static void reflect(Reflect<StepCounter>&) {}
};

TEST_F(PhysicsDriveTest, FasterGameSpeedTakesMoreInternalStepsOfTheSameLength) {
  // The game speed scales the physics step with the time scale (0.02 s per
  // unit of scale); the world then takes ceil(scale) internal steps, so an
  // internal step never grows past 0.02 s. At whole speeds every internal
  // step is 0.02 s and a second of physics comes out bit-identical: a
  // swinging spring and a falling ball. At 2.5 it takes three of 0.0167 s.
  struct Speed {
    float scale;
    int steps;     // physics steps in one second
    int internal;  // internal steps per physics step
  };
  const Speed speeds[] = {{1, 50, 1}, {2, 25, 2}, {5, 10, 5}, {2.5f, 20, 3}};
  std::vector<std::pair<float, float>> results;
  for (Speed sp : speeds) {
    TearDown();
    SetUp();
    Pendulum p = pivotBall(10, 0.3f, 25);
    p.joint->setTargetRotation(Quat::angleAxis(30, Vec3::right()));
    SceneObject& drop = object("Drop", {2, 50, 0});
    body(drop, 1);
    sphere(drop, 0.1f);
    auto* count = drop.addComponent<StepCounter>();
    live();
    Time::setTimeScale(sp.scale);
    Time::setFixedDeltaTime(0.02f * sp.scale);
    while (count->steps < sp.steps) Engine::get().runTick(0.02);
    results.push_back({p.obj->transform().rotation().x, drop.transform().position().y});
    Time::setTimeScale(1);
    // n internal steps of h, velocity first, fall g h^2 n (n + 1) / 2.
    const double h = 0.02 * sp.scale / sp.internal, n = double(sp.steps) * sp.internal;
    EXPECT_NEAR(drop.transform().position().y, 50 - 9.81 * h * h * n * (n + 1) / 2, 0.002)
        << "speed " << sp.scale << ": " << sp.internal << " internal steps of " << h << " s";
  }
  for (size_t i = 1; i < results.size(); ++i) {
    if (speeds[i].scale != float(speeds[i].internal)) continue;
    EXPECT_EQ(results[i].first, results[0].first) << "speed " << speeds[i].scale;
    EXPECT_EQ(results[i].second, results[0].second) << "speed " << speeds[i].scale;
  }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirKindSays) {
  struct Case {
    ForceMode mode;
    float expected;  // speed after one step of a 2 kg body pushed with 10
  };
  const Case cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 10.0f * 0.02f},
                        {ForceMode::Impulse, 10.0f / 2},
                        {ForceMode::VelocityChange, 10.0f}};
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SceneObject& o = object("B" + std::to_string(i), {float(i) * 3, 5, 0});
    bodies.push_back(&body(o, 2, false));
    sphere(o, 0.2f);
  }
  live();
  steps(1);
  for (size_t i = 0; i < std::size(cases); ++i) bodies[i]->addForce({10, 0, 0}, cases[i].mode);
  steps(1);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4f) << "case " << i;
  // A continuous force lasts one physics step only.
  steps(3);
  EXPECT_NEAR(bodies[0]->velocity().x, cases[0].expected, 1e-4f);
}

TEST_F(PhysicsTest, AContinuousPushWaitsForItsBodyAndGoesWithIt) {
  // Out of the world (disabled) when pushed: the push acts at its first step back.
  SceneObject& parked = object("Parked", {0, 5, 0});
  RigidBody& rb = body(parked, 2, false);
  sphere(parked, 0.2f);
  // Destroyed with a push waiting: nothing of it is left for the step.
  SceneObject& gone = object("Gone", {3, 5, 0});
  RigidBody& doomed = body(gone, 2, false);
  sphere(gone, 0.2f);
  live();
  steps(1);
  rb.setEnabled(false);
  rb.addForce({10, 0, 0});
  rb.addTorque({0, 4, 0});
  doomed.addForce({10, 0, 0});
  Engine::get().destroy(&gone);
  steps(3);
  EXPECT_EQ(rb.velocity().x, 0.0f);
  rb.setEnabled(true);
  steps(1);
  EXPECT_NEAR(rb.velocity().x, 10.0f / 2 * 0.02f, 1e-4f);
  EXPECT_GT(rb.angularVelocity().y, 0.0f);
  steps(2);
  EXPECT_NEAR(rb.velocity().x, 10.0f / 2 * 0.02f, 1e-4f) << "once only";
}

TEST_F(PhysicsTest, ALandingIsToldOnceToBothObjectsWithPointsOnTheSurface) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  floor.setLayer(1);
  box(floor, {10, 1, 10});
  NoticeLog& floorLog = log(floor);
  SceneObject& ball = object("Ball", {0, 1, 0});
  ball.tag = "redHand";
  RigidBody& rb = body(ball, 1);
  Collider& ballCol = sphere(ball, 0.25f);
  NoticeLog& ballLog = log(ball);
  live();
  steps(100);  // falls, lands, rests for over a second

  ASSERT_EQ(ballLog.contacts.size(), 1u);
  ASSERT_EQ(floorLog.contacts.size(), 1u);
  EXPECT_TRUE(ballLog.triggers.empty());
  const Collision& onBall = ballLog.contacts[0];
  EXPECT_EQ(onBall.other, &floor);
  EXPECT_EQ(onBall.otherBody, nullptr);
  EXPECT_EQ(onBall.otherLayer(), 1);
  EXPECT_EQ(onBall.thisCollider, &ballCol);
  const Collision& onFloor = floorLog.contacts[0];
  EXPECT_EQ(onFloor.other, &ball);
  EXPECT_EQ(onFloor.otherBody, &rb);
  EXPECT_EQ(onFloor.otherTag(), "redHand");
  ASSERT_FALSE(onBall.contacts.empty());
  for (const ContactPoint& cp : onBall.contacts) {
    EXPECT_NEAR(cp.point.y, 0.0f, 0.02f);
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
  }
  EXPECT_NEAR(onFloor.contacts[0].normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.01f);
}

TEST_F(PhysicsTest, TriggerVolumeIsEnteredOnceAndDoesNotPush) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  box(floor, {10, 1, 10});
  SceneObject& zone = object("Zone", {0, 1.5f, 0});
  zone.setLayer(2);
  Collider& zoneCol = box(zone, {2, 1, 2});
  zoneCol.setTrigger(true);
  NoticeLog& zoneLog = log(zone);
  SceneObject& ball = object("Ball", {0, 3, 0});
  body(ball, 1);
  Collider& ballCol = sphere(ball, 0.25f);
  NoticeLog& ballLog = log(ball);
  live();
  steps(100);
  ASSERT_EQ(ballLog.triggers.size(), 1u);
  EXPECT_EQ(ballLog.triggers[0], &zoneCol);
  EXPECT_EQ(ballLog.triggers[0]->object().layer(), 2);
  ASSERT_EQ(zoneLog.triggers.size(), 1u);
  EXPECT_EQ(zoneLog.triggers[0], &ballCol);
  EXPECT_TRUE(zoneLog.contacts.empty());
  EXPECT_EQ(ballLog.contacts.size(), 1u) << "the floor, below the volume";
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.01f) << "fell through the volume";
}

// A component that handles contacts but not trigger entries.
class ContactsOnly : public Component {
 public:
  int contacts = 0;
  void onContactBegin(const Collision&) override { ++contacts; }
  static void reflect(Reflect<ContactsOnly>&) {}
};
class TriggerHeir : public NoticeLog {};  // handles them through its base

TEST(TriggerHandlers, AClassHandlesTriggerEntriesWhenItOrABaseOverridesTheHandler) {
  EXPECT_TRUE(overridesTriggerEnter<NoticeLog>());
  EXPECT_TRUE(overridesTriggerEnter<TriggerHeir>());
  EXPECT_FALSE(overridesTriggerEnter<ContactsOnly>());
  EXPECT_FALSE(overridesTriggerEnter<Component>());
}

TEST_F(PhysicsTest, ATriggerPairIsLookedIntoOnlyWhereAComponentHandlesTheEntry) {
  // A ball floating inside a trigger volume, each with a component that
  // handles contacts only; then a handler of trigger entries comes to one
  // side (its object, or the object of the collider's body) a second in.
  registerComponent<ContactsOnly>("ContactsOnly");
  struct Case {
    const char* where;
    int side;  // 0 the volume, 1 the ball, 2 the ball's body above its collider
  };
  for (Case c : {Case{"volume", 0}, Case{"ball", 1}, Case{"ball's body", 2}}) {
    SCOPED_TRACE(c.where);
    TearDown();
    SetUp();
    SceneObject& zone = object("Zone", {0, 1, 0});
    box(zone, {2, 2, 2}).setTrigger(true);
    zone.addComponent("ContactsOnly");
    SceneObject& ball = object("Ball", {0, 1, 0});
    body(ball, 1, false);
    SceneObject& skin = object("Skin", {0, 1, 0});
    skin.transform().setParent(&ball.transform());
    Collider& ballCol = sphere(skin, 0.25f);
    ball.addComponent("ContactsOnly");
    skin.addComponent("ContactsOnly");
    live();
    steps(50);
    EXPECT_EQ(physicsStats().narrowphasePairs, 0) << "nobody hears the pair";
    NoticeLog* heard = c.side == 0 ? &log(zone) : c.side == 1 ? &log(skin) : &log(ball);
    live();
    steps(1);
    EXPECT_EQ(physicsStats().narrowphasePairs, 1);
    ASSERT_EQ(heard->triggers.size(), 1u) << "the entry is told at the next step";
    EXPECT_EQ(heard->triggers[0], c.side == 0 ? &ballCol : zone.getComponent<Collider>());
    steps(20);
    EXPECT_EQ(heard->triggers.size(), 1u) << "once";
  }
}

TEST_F(PhysicsTest, ColliderSwitchedToTriggerStopsPushingAndReportsTriggerEnters) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  Collider& floorCol = box(floor, {10, 1, 10});
  SceneObject& ball = object("Ball", {0, 0.25f, 0});
  body(ball, 1);
  Collider& ballCol = sphere(ball, 0.25f);
  NoticeLog& ballLog = log(ball);
  live();
  steps(30);
  ASSERT_EQ(ballLog.contacts.size(), 1u);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.01f);

  ballCol.setTrigger(true);
  for (int i = 0; i < 30 && ball.transform().position().y > -0.4f; ++i) steps(1);
  EXPECT_LT(ball.transform().position().y, -0.4f) << "sinks into the floor";
  ASSERT_EQ(ballLog.triggers.size(), 1u);
  EXPECT_EQ(ballLog.triggers[0], &floorCol);
  EXPECT_EQ(ballLog.contacts.size(), 1u);

  // Solid again, inside the floor's box: a contact begins anew.
  ballCol.setTrigger(false);
  steps(2);
  EXPECT_EQ(ballLog.contacts.size(), 2u);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeverTouch) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  floor.setLayer(4);  // B
  box(floor, {10, 1, 10});
  NoticeLog& floorLog = log(floor);
  SceneObject& ball = object("Ball", {0, 0.5f, 0});
  ball.setLayer(3);  // A
  body(ball, 1);
  sphere(ball, 0.25f);
  live();
  steps(40);
  EXPECT_LT(ball.transform().position().y, -1.0f);
  EXPECT_TRUE(floorLog.contacts.empty());
  EXPECT_TRUE(floorLog.triggers.empty());
}

TEST_F(PhysicsTest, LayerChangedAtRunTimeTakesEffect) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  floor.setLayer(4);
  box(floor, {10, 1, 10});
  SceneObject& ball = object("Ball", {0, 0.25f, 0});
  body(ball, 1);
  sphere(ball, 0.25f);
  live();
  steps(20);
  EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.01f);
  ball.setLayer(3);  // now a layer that ignores the floor's
  steps(20);
  EXPECT_LT(ball.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, BodiesLinkedByJointsNeverTouchEachOtherButTouchOthers) {
  // A chain of three overlapping boxes joined one to the next, and a loose box
  // overlapping the last: only the loose one reports a contact.
  std::vector<SceneObject*> chain;
  std::vector<RigidBody*> rbs;
  std::vector<NoticeLog*> logs;
  for (int i = 0; i < 3; ++i) {
    SceneObject& o = object("C" + std::to_string(i), {float(i) * 0.3f, 3, 0});
    rbs.push_back(&body(o, 1, false));
    box(o, {0.5f, 0.5f, 0.5f});
    logs.push_back(&log(o));
    chain.push_back(&o);
  }
  for (int i = 1; i < 3; ++i) {
    auto* j = chain[size_t(i)]->addComponent<ConfigurableJoint>();
    j->connectedBody = rbs[size_t(i) - 1];
  }
  SceneObject& loose = object("Loose", {0.9f, 3, 0});
  body(loose, 1, false);
  box(loose, {0.5f, 0.5f, 0.5f});
  NoticeLog& looseLog = log(loose);
  live();
  steps(2);
  EXPECT_TRUE(logs[0]->contacts.empty());
  EXPECT_TRUE(logs[1]->contacts.empty());
  ASSERT_EQ(logs[2]->contacts.size(), 1u);
  EXPECT_EQ(logs[2]->contacts[0].other, &loose);
  EXPECT_EQ(looseLog.contacts.size(), 1u);
}

TEST_F(PhysicsTest, HiddenObjectsTakeNoPartAndTouchAnewWhenShown) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  box(floor, {10, 1, 10});
  SceneObject& zone = object("Zone", {0, 0, 0});
  box(zone, {3, 3, 3}).setTrigger(true);
  NoticeLog& zoneLog = log(zone);
  SceneObject& ball = object("Ball", {0, 0.25f, 0});
  body(ball, 1);
  sphere(ball, 0.25f);
  RigidBody& rb = *ball.getComponent<RigidBody>();
  live();
  steps(5);
  ASSERT_EQ(zoneLog.triggers.size(), 1u);
  zone.setActive(false);
  steps(150);
  ASSERT_TRUE(rb.isSleeping());
  floor.setActive(false);
  steps(20);
  EXPECT_LT(ball.transform().position().y, -0.5f) << "no floor: wakes and falls";
  EXPECT_EQ(zoneLog.triggers.size(), 1u);
  ball.transform().setPosition({0, 0.5f, 0});
  zone.setActive(true);
  steps(2);
  EXPECT_EQ(zoneLog.triggers.size(), 2u) << "shown again around the ball: a new entry";
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheBodyAndTellBothObjects) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  box(floor, {10, 1, 10});
  SceneObject& torso = object("Torso", {0, 1, 0});
  body(torso, 10);
  box(torso, {0.4f, 0.4f, 0.2f});
  NoticeLog& torsoLog = log(torso);
  SceneObject& belly = Engine::get().createObject("Belly", &torso.transform());
  belly.transform().localPosition = {0, -0.5f, 0};
  Collider& bellyCol = box(belly, {0.3f, 0.3f, 0.2f});
  NoticeLog& bellyLog = log(belly);
  live();
  steps(100);
  // The belly reaches the floor first; both objects hear of it.
  ASSERT_FALSE(bellyLog.contacts.empty());
  EXPECT_EQ(bellyLog.contacts[0].thisCollider, &bellyCol);
  ASSERT_FALSE(torsoLog.contacts.empty());
  EXPECT_EQ(torsoLog.contacts[0].thisCollider, &bellyCol);
  EXPECT_EQ(bellyCol.attachedBody(), torso.getComponent<RigidBody>());
  // The child moves with the body.
  EXPECT_NEAR(belly.transform().position().y - torso.transform().position().y,
              (torso.transform().rotation() * Vec3{0, -0.5f, 0}).y, 1e-4f);
}

TEST_F(PhysicsTest, AFistMeetingTwoCollidersOfOneBodyAtOnceIsOneTouchOfTheBody) {
  // A torso of two boxes side by side, hung in the air; a fist falls on the
  // seam between them and meets both in the same step.
  SceneObject& torso = object("Torso", {0, 1, 0});
  body(torso, 10, false).isKinematic = true;
  NoticeLog& torsoLog = log(torso);
  SceneObject* halves[2];
  NoticeLog* halfLogs[2];
  for (int i = 0; i < 2; ++i) {
    halves[i] = &Engine::get().createObject(i ? "Right" : "Left", &torso.transform());
    halves[i]->transform().localPosition = {i ? 0.1f : -0.1f, 0, 0};
    box(*halves[i], {0.2f, 0.2f, 0.2f});
    halfLogs[i] = &log(*halves[i]);
  }
  SceneObject& fist = object("Fist", {0, 1.15f, 0});
  body(fist, 0.4f);
  sphere(fist, 0.06f);
  NoticeLog& fistLog = log(fist);
  live();
  steps(30);
  // Each half hears its own touch; the torso's object and the fist hear one.
  EXPECT_EQ(halfLogs[0]->contacts.size(), 1u);
  EXPECT_EQ(halfLogs[1]->contacts.size(), 1u);
  EXPECT_EQ(torsoLog.contacts.size(), 1u);
  EXPECT_EQ(fistLog.contacts.size(), 1u);
}

TEST_F(PhysicsTest, ABodyWithSolidAndTriggerCollidersRestsOnTheSolidOneAndSensesWithTheOther) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  box(floor, {10, 1, 10});
  NoticeLog& floorLog = log(floor);
  SceneObject& crate = object("Crate", {0, 2, 0});
  body(crate, 5);
  box(crate, {0.4f, 0.4f, 0.4f});
  SceneObject& sensor = Engine::get().createObject("Sensor", &crate.transform());
  sensor.transform().localPosition = {0, -0.3f, 0};
  Collider& sense = sphere(sensor, 0.15f);
  sense.setTrigger(true);
  NoticeLog& sensorLog = log(sensor);
  live();
  steps(100);
  // The box rests on the floor; the sensor hangs into it and felt it once.
  EXPECT_NEAR(crate.transform().position().y, 0.2f, 0.02f);
  ASSERT_EQ(sensorLog.triggers.size(), 1u);
  EXPECT_EQ(sensorLog.triggers[0], floor.getComponent<Collider>());
  EXPECT_TRUE(sensorLog.contacts.empty());
  ASSERT_EQ(floorLog.contacts.size(), 1u);
  EXPECT_EQ(floorLog.contacts[0].otherCollider, crate.getComponent<Collider>());
  EXPECT_EQ(floorLog.triggers.size(), 1u);
  // Switched solid, the sensor lifts the crate onto itself (where it will not
  // balance for long).
  sense.setTrigger(false);
  steps(15);
  EXPECT_NEAR(crate.transform().position().y, 0.45f, 0.03f);
}

TEST_F(PhysicsTest, MovingATransformTeleportsItsBodyKeepingItsVelocity) {
  SceneObject& ball = object("Ball", {0, 10, 0});
  RigidBody& rb = body(ball, 1);
  sphere(ball, 0.25f);
  live();
  steps(10);
  Vec3 v = rb.velocity();
  ball.transform().setPosition({5, 20, 0});
  steps(1);
  EXPECT_NEAR(ball.transform().position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 20.0f + (v.y - 9.81f * 0.02f) * 0.02f, 0.01f);
  EXPECT_LT(rb.velocity().y, v.y);
}

TEST_F(PhysicsTest, RestingBodiesSleepAndPushesWakeThem) {
  SceneObject& floor = object("Floor", {0, -0.5f, 0});
  box(floor, {10, 1, 10});
  SceneObject& cube = object("Cube", {0, 0.25f, 0});
  RigidBody& rb = body(cube, 1);
  box(cube, {0.5f, 0.5f, 0.5f});
  live();
  steps(200);
  EXPECT_TRUE(rb.isSleeping());
  rb.addForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb.isSleeping());
  steps(5);
  EXPECT_GT(cube.transform().position().y, 0.4f);
  rb.sleep();
  EXPECT_TRUE(rb.isSleeping());
  rb.wakeUp();
  EXPECT_FALSE(rb.isSleeping());
}

TEST_F(PhysicsTest, ACopiedBodyChainHangsFromItsOwnCopy) {
  // A lamp: a fixed-in-place anchor body with a shade jointed below it.
  SceneObject& lamp = object("Lamp", {0, 3, 0});
  RigidBody& anchor = body(lamp, 1, false);
  anchor.isKinematic = true;
  sphere(lamp, 0.1f);
  SceneObject& shade = Engine::get().createObject("Shade", &lamp.transform());
  shade.transform().localPosition = {0, -0.5f, 0};
  body(shade, 1);
  sphere(shade, 0.1f);
  auto* j = shade.addComponent<ConfigurableJoint>();
  j->connectedBody = &anchor;
  j->anchor = {0, 0.5f, 0};
  live();
  steps(5);
  SceneObject& copy = Engine::get().instantiate(lamp, {4, 3, 0}, Quat::identity());
  steps(50);
  SceneObject* copyShade = copy.transform().find("Shade") ? &copy.transform().find("Shade")->object() : nullptr;
  ASSERT_NE(copyShade, nullptr);
  EXPECT_EQ(copyShade->getComponent<ConfigurableJoint>()->connectedBody, copy.getComponent<RigidBody>());
  EXPECT_LT(distance(copyShade->transform().position(), {4, 2.5f, 0}), 0.02f) << "hangs under the copy";
  EXPECT_LT(distance(shade.transform().position(), {0, 2.5f, 0}), 0.02f) << "the original stays";
}

TEST_F(PhysicsTest, NoPhysicsStepsWhileTheStepLengthIsZero) {
  SceneObject& ball = object("Ball", {0, 10, 0});
  body(ball, 1);
  sphere(ball, 0.25f);
  live();
  Time::setFixedDeltaTime(0);
  steps(10);
  EXPECT_EQ(ball.transform().position().y, 10.0f);
}

}  // namespace
}  // namespace rr::test

namespace rr::test {
namespace {

// Writes where a body is drawn: its world position while the frame renders.
struct DrawnAt : FrameHooks {
  Transform* t = nullptr;
  Vec3 drawn;
  void render() override { drawn = t->position(); }
};

TEST_F(PhysicsTest, BodiesAreDrawnBetweenTheirLastTwoStatesAndPutBackExactly) {
  // A body moving at a steady 1 m/s along x, no gravity, under a parent.
  SceneObject& parent = object("Parent", {1, 0, 0});
  SceneObject& o = Engine::get().createObject("Ball", &parent.transform());
  RigidBody& b = body(o, 1, false);
  b.drag = 0;
  sphere(o, 0.1f);
  DrawnAt hooks;
  hooks.t = &o.transform();
  Engine::get().setFrameHooks(&hooks);
  live();
  b.setVelocity(Vec3{1, 0, 0});
  Engine::get().runFrame(3 * Engine::kTickSeconds);  // 0.05 s: two steps, 0.01 s into the third
  const Vec3 now = o.transform().position();
  const Vec3 local = o.transform().localPosition;
  EXPECT_NEAR(Engine::get().renderAlpha(), 0.5f, 1e-4f);
  // Drawn halfway from the state one step ago (0.02 m back) to now.
  EXPECT_NEAR(hooks.drawn.x, now.x - 0.01f, 1e-4f);
  EXPECT_TRUE(o.transform().localPosition.exactlyEquals(local)) << "the game never sees the drawn pose";
  // A body put somewhere by game code is drawn where it was put.
  o.transform().setPosition({5, 0, 0});
  Engine::get().runFrame(0);
  EXPECT_NEAR(hooks.drawn.x, 5, 1e-5f);
  Engine::get().setFrameHooks(nullptr);
}

TEST_F(PhysicsTest, AJointsLinearLimitKeepsItsAnchorOnABandAndLeavesTheRestFree) {
  // A free body on a world joint with a band 0.1 m either side of z = 0.5,
  // thrown sideways and along: it stops at the band's edge and slides on.
  SceneObject& o = object("Root", {0, 1, 0.5f});
  RigidBody& rb = body(o, 10, false);
  box(o, {0.3f, 0.2f, 0.2f});
  auto* j = o.addComponent<ConfigurableJoint>();
  j->lockPosition = false;
  j->linearLimitAxis = {0, 0, 1};
  j->linearLimit = 0.1f;
  live();
  steps(1);
  rb.setVelocity({1, 0, 3});
  float farthest = 0;
  for (int i = 0; i < 50; ++i) {
    steps(1);
    farthest = std::max(farthest, std::fabs(o.transform().position().z - 0.5f));
  }
  EXPECT_LT(farthest, 0.101f);
  EXPECT_GT(farthest, 0.095f);
  EXPECT_NEAR(o.transform().position().x, 1.0f, 0.02f);  // 1 s at 1 m/s, untouched
  rb.setVelocity({0, 0, -3});                            // and back across to the other edge
  steps(30);
  EXPECT_NEAR(o.transform().position().z, 0.4f, 0.002f);
  // Without a band the same throw goes its way.
  j->linearLimit = -1;
  j->setEnabled(false);
  j->setEnabled(true);
  steps(1);
  rb.setVelocity({0, 0, 3});
  steps(10);
  EXPECT_GT(o.transform().position().z, 0.8f);
}

}  // namespace
}  // namespace rr::test

namespace rr::test {
namespace {

// What game code can do to a body that no body survives: pushes so large
// that its velocity overflows. The world step after it stops the run,
// naming the body's object by its path and what of its state broke.
TEST_F(PhysicsTest, ABodyWhoseStateStopsBeingFiniteStopsTheRunNamingItsObject) {
  struct Case {
    const char* name;
    void (*push)(RigidBody&);
    const char* says;
  } cases[] = {
      {"velocity",
       [](RigidBody& b) {
         for (int i = 0; i < 2; ++i) b.addForce({3e38f, 0, 0}, ForceMode::VelocityChange);
       },
       "the velocity of body 'Fighter/Head'"},
      {"angular velocity",
       [](RigidBody& b) {
         for (int i = 0; i < 2; ++i) b.addTorque({0, 3e38f, 0}, ForceMode::VelocityChange);
       },
       "of body 'Fighter/Head'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::get().reset();
    startPhysics({});
    SceneObject& fighter = object("Fighter", {0, 0, 0});
    SceneObject& head = object("Head", {0, 2, 0});
    head.transform().setParent(&fighter.transform());
    RigidBody& b = body(head, 5);
    sphere(head, 0.1f);
    live();
    steps(3);
    EXPECT_TRUE(physicsStateFinite());
    c.push(b);
    try {
      steps(2);
      ADD_FAILURE() << "the run went on";
    } catch (const NonFiniteStateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
    EXPECT_FALSE(physicsStateFinite());
    EXPECT_EQ(firstNonFiniteBody(), &b);
  }
}

}  // namespace
}  // namespace rr::test
