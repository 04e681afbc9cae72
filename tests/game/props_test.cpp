// The props on small rigs: the turning wheel, propeller and spinner at
// their rates per frame, the rocking boat's wave, and the two bullets
// against a wall and a target in a world without gravity (a bullet's first
// contact only, what it sends and under which handler, when it hides), the
// scenery's gun with its pool and the target that shows its hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/register.h"
#include "frame/names.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "props/Enemy_Bullet_Script.h"
#include "props/Mermi.h"
#include "props/arena_sky.h"
#include "props/bullet_launcher.h"
#include "props/donmeDolap.h"
#include "props/pervaneKontrol.h"
#include "props/rotatescript.h"
#include "props/target_dummy.h"

namespace rr::test {
namespace {

// A fresh engine with a physics world without gravity.
struct PropsRig {
  // Engine and physics are shared by the whole test program, so each rig empties the engine, stops
  // the physics an earlier test may have left and starts its own world. The registered names also
  // let the scenery test add its movers by string.
  PropsRig() {
    registerGameComponents();  // the bullets hide by a delayed call by name
    Engine::get().reset();
    stopPhysics();
    Input::reset();
    PhysicsSettings s;
    s.gravity = {0, 0, 0};
    startPhysics(s);
  }
  ~PropsRig() {
    Engine::get().reset();
    stopPhysics();
  }
  // A copy's destructor would reset the engine and stop the physics while the first rig is still
  // in use.
  PropsRig(const PropsRig&) = delete;
  PropsRig& operator=(const PropsRig&) = delete;

  static Engine& e() { return Engine::get(); }
  static void ticks(int n) {
    for (int i = 0; i < n; ++i) e().runTick();
  }
  // Ticks until game time reaches `t` (or at most `limit` ticks), stopping
  // early once `until` holds.
  template <class F>
  static bool runUntil(F until, int limit) {
    // The condition is asked after each tick, not before the first, and the result tells whether
    // it held within the limit. At 60 ticks a second a limit of 60 is one second of game time.
    for (int i = 0; i < limit; ++i) {
      e().runTick();
      if (until()) return true;
    }
    return false;
  }
  // A solid box that a bullet can strike, with a target on it and a
  // component that has no damage handler.
  static targetDummy* wall(const std::string& name, const std::string& tag, Vec3 at, float bounciness = 0) {
    SceneObject& w = e().createObject(name);
    w.tag = tag;
    w.transform().setPosition(at);
    Collider* c = w.addComponent<Collider>();
    // Thin along x, the bullet's path, and wide in y and z, so that a flight at height 1.2 cannot
    // miss a wall placed near that height.
    c->size = {0.2f, 2, 2};
    // 0 gives no rebound; the grazing test passes 1 to send the bullet back.
    c->bounciness = bounciness;
    w.addComponent<MeshRenderer>();
    return w.addComponent<targetDummy>();
  }
  // A hidden bullet of kind B at (0, 1.2, 0); fly() shows it along +x.
  template <class B>
  static B* bullet(float bounciness = 0) {
    SceneObject& o = e().createObject("Bullet");
    o.transform().setPosition({0, 1.2f, 0});
    RigidBody* body = o.addComponent<RigidBody>();
    body->mass = 0.05f;
    body->useGravity = false;
    Collider* c = o.addComponent<Collider>();
    c->shape = ColliderShape::Sphere;
    c->radius = 0.05f;
    c->bounciness = bounciness;
    B* b = o.addComponent<B>();
    // Left hidden so that neither the flight nor the three second hide begins before the test
    // calls fly().
    o.setActive(false);
    return b;
  }
  static void fly(Component& bullet, float speed = 6) {
    SceneObject& o = bullet.object();
    // Goes back to the start each time, so that a bullet can be flown again after a hit. The
    // velocity comes last, once the object is shown, because a hidden bullet's body is asleep. At
    // speed 6 it covers 0.1 a tick and meets a wall at x = 1 in about nine ticks; speed 0 leaves
    // it hanging for the timed hide.
    o.transform().setPosition({0, 1.2f, 0});
    o.setActive(true);
    o.getComponent<RigidBody>()->setVelocity({speed, 0, 0});
  }
};

// ---- scenery -----------------------------------------------------------------

TEST(Scenery, EachMoverTurnsItsRatePerFrameAboutItsOwnAxisAtAnyGameSpeed) {
  // The same mover is listed at two time scales with the same degrees: the turn is counted per
  // frame, so half speed must still give the wheel 2 degrees a frame, and double speed must still
  // give the propeller 10.
  struct Case {
    const char* name;
    float timeScale;
    float degreesPerFrame;
    Vec3 axis;  // in the object's own frame
  } cases[] = {
      {"donmeDolap", 1, 2, Vec3::forward()},    {"donmeDolap", 0.5f, 2, Vec3::forward()},
      {"pervaneKontrol", 1, 10, Vec3::right()}, {"pervaneKontrol", 2, 10, Vec3::right()},
      {"rotatescript", 1, 1, Vec3::forward()},
  };
  for (const Case& k : cases) {
    PropsRig rig;
    SceneObject& o = PropsRig::e().createObject("Mover");
    const Quat start = Quat::euler(20, 35, 0);  // turned, so "its own axis" shows
    o.transform().localRotation = start;
    Component* c = o.addComponent(k.name);
    // With both ends of the range at 1 the random draw can only give 1, which makes the spinner's
    // angle predictable. It must be set before the first tick, by which time the rate is drawn.
    if (auto* spin = dynamic_cast<rotatescript*>(c)) spin->minrotate = spin->maxrotate = 1;
    PropsRig::e().activatePending();
    Time::setTimeScale(k.timeScale);
    for (int frame = 1; frame <= 40; ++frame) {
      const Quat before = o.transform().localRotation;
      PropsRig::e().runTick();
      const Quat now = o.transform().localRotation;
      ASSERT_NEAR(angle(before, now), k.degreesPerFrame, 2e-3f) << k.name << " frame " << frame;
      // The expected turn stands to the right of the start rotation, which makes it a turn about
      // the object's own axis; on the left it would be about the parent's. Measuring from the
      // start rather than from the last frame also catches small errors adding up: after 40 frames
      // the wheel must stand at 80 degrees.
      ASSERT_LT(angle(now, start * Quat::angleAxis(k.degreesPerFrame * frame, k.axis)), 0.02f)
          << k.name << " at time scale " << k.timeScale << ", frame " << frame;
    }
    if (auto* spin = dynamic_cast<rotatescript*>(c)) {
      EXPECT_EQ(spin->spinPerFrame(), 1.0f);
    }
    Time::setTimeScale(1);
  }
}

TEST(Scenery, ASpinnersRateIsDrawnOnceInItsRange) {
  PropsRig rig;
  std::vector<rotatescript*> spinners;
  for (int i = 0; i < 20; ++i) {
    auto* s = PropsRig::e().createObject("Spinner").addComponent<rotatescript>();
    s->minrotate = 0.5f;
    s->maxrotate = 1.5f;
    spinners.push_back(s);
  }
  PropsRig::e().activatePending();
  // One tick is enough for each spinner to have drawn its rate, so the values read next are the
  // drawn ones.
  PropsRig::ticks(1);
  std::vector<float> first;
  for (auto* s : spinners) {
    EXPECT_GE(s->spinPerFrame(), 0.5f);
    EXPECT_LE(s->spinPerFrame(), 1.5f);
    first.push_back(s->spinPerFrame());
  }
  EXPECT_NE(first.front(), first.back()) << "each spinner draws its own rate";
  PropsRig::ticks(5);
  // Exact equality is meant here: a rate drawn afresh on a later frame would almost surely differ
  // from the first.
  for (size_t i = 0; i < spinners.size(); ++i) EXPECT_EQ(spinners[i]->spinPerFrame(), first[i]);
}

TEST(Scenery, ABoatRocksOnGameTimeBetweenMinusSevenAndPlusEightDegrees) {
  // The wave swings 7.5 degrees either side of 0.5, from -7 to 8, and takes 30 s at frequency 1.
  // Frequency 2 halves that, so 7.5 s at 2 gives the same 8 degrees as 15 s at 1.
  struct Point {
    float t, frequency, degrees;
  } points[] = {{0, 1, -7}, {7.5f, 1, 0.5f}, {15, 1, 8}, {22.5f, 1, 0.5f}, {30, 1, -7}, {7.5f, 2, 8}, {15, 2, -7}};
  for (const Point& p : points)
    EXPECT_NEAR(rotatescript::rockAngle(p.t, p.frequency), p.degrees, 1e-4f) << "t " << p.t << " f " << p.frequency;

  // On a boat in a scene: its world rotation is set outright, whatever it
  // was and whatever its parent does.
  PropsRig rig;
  SceneObject& quay = PropsRig::e().createObject("Quay");
  // The quay is turned by 30 and the boat by 50 degrees about y. Either one surviving in the
  // boat's world rotation would fail the comparisons with a pure turn about z below.
  quay.transform().localRotation = Quat::euler(0, 30, 0);
  SceneObject& boat = PropsRig::e().createObject("Boat", &quay.transform());
  boat.transform().localRotation = Quat::euler(0, 50, 0);
  auto* r = boat.addComponent<rotatescript>();
  r->isboat = true;
  r->frequency = 1;
  PropsRig::e().activatePending();
  // Both start outside the wave's range, so the first frame replaces them. The 1800 frames are 30
  // s, one whole swing, so both extremes are met.
  float lowest = 99, highest = -99;
  for (int frame = 1; frame <= 1800; ++frame) {
    PropsRig::e().runTick();
    const Quat q = boat.transform().rotation();
    // angle() gives a size without a sign, so the sign is taken from z * w. That product is the
    // same for q and -q, which stand for one rotation: at -7 degrees z and w have opposite signs,
    // at +8 the same sign.
    const float a = angle(q, Quat::identity()) * (q.z * q.w >= 0 ? 1.0f : -1.0f);
    lowest = std::min(lowest, a);
    highest = std::max(highest, a);
    if (frame == 900) {
      EXPECT_NEAR(Time::time(), 15, 1e-4f);
      EXPECT_LT(angle(q, Quat::angleAxis(8, Vec3::forward())), 0.01f) << "+8 degrees at game time 15";
    }
  }
  EXPECT_NEAR(Time::time(), 30, 1e-4f);
  EXPECT_LT(angle(boat.transform().rotation(), Quat::angleAxis(-7, Vec3::forward())), 0.01f) << "-7 at 30";
  EXPECT_NEAR(lowest, -7, 0.02f);
  EXPECT_NEAR(highest, 8, 0.02f);
}

// ---- Mermi -------------------------------------------------------------------------

TEST(MermiBullet, TriesTheTargetTagsInTheirOrder) {
  const std::vector<std::string> expected = {"Enemy",           "Kukla",           "Enemy_Ranged",    "Enemy_Sniper",
                                             "Enemy_FlamerMan", "Enemy_RocketMan", "Enemy_Scientist", "EnemyBoss"};
  // Fatal on purpose: the loop below indexes both lists and must not run past the shorter one.
  ASSERT_EQ(Mermi::kTargetTags.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Mermi::kTargetTags[i], expected[i]);
}

TEST(MermiBullet, AnUntaggedWallGetsNothingAndTheBulletHidesAtOnce) {
  PropsRig rig;
  targetDummy* wall = PropsRig::wall("Wall", "Untagged", {1, 1.2f, 0});
  Mermi* m = PropsRig::bullet<Mermi>();
  PropsRig::e().activatePending();
  PropsRig::fly(*m);
  // It hides on the tick its contact is told, before it could pass the wall.
  ASSERT_TRUE(PropsRig::runUntil([&] { return !m->object().activeSelf(); }, 60));
  // It started at x = 0 and the wall is centred at 1, so a place between 0.7 and 1 means it was
  // hidden at the near face.
  EXPECT_LT(m->transform().position().x, 1.0f);
  EXPECT_GT(m->transform().position().x, 0.7f);
  EXPECT_LT(Time::time(), 0.5f) << "at the hit, not at the timed hide";
  // The wall carries a targetDummy that would count a message, so 0 means that the bullet sent
  // none, not that nobody listened.
  EXPECT_EQ(wall->hits, 0);
  EXPECT_TRUE(m->object().getComponent<RigidBody>()->isSleeping());
}

TEST(MermiBullet, EachTargetTagGetsTheRecordWithTheContactHeightUnderTheBulletHandler) {
  for (const char* tag : Mermi::kTargetTags) {
    // A new rig for each tag starts the clock and the hit count from zero and leaves just one
    // target in the world.
    PropsRig rig;
    targetDummy* target = PropsRig::wall("Target", tag, {1, 1.2f, 0});
    Mermi* m = PropsRig::bullet<Mermi>();
    // Seven different numbers, so that an entry that was moved or overwritten shows. Only index 2,
    // here 3, may change, to the height of the contact.
    m->Enemy_Damage_info = {1, 2, 3, 4, 5, 6, 7};
    PropsRig::e().activatePending();
    PropsRig::fly(*m);
    ASSERT_TRUE(PropsRig::runUntil([&] { return !m->object().activeSelf(); }, 60)) << tag;
    ASSERT_EQ(target->hits, 1) << tag;
    EXPECT_EQ(target->lastHandler, names::kEnemyDamageProcessBullet) << tag;
    ASSERT_EQ(target->lastRecord.size(), 7u);
    EXPECT_NEAR(target->lastRecord[2], 1.2f, 0.01f) << tag << ": the contact's height";
    const std::vector<float> others = {target->lastRecord[0], target->lastRecord[1], target->lastRecord[3],
                                       target->lastRecord[4], target->lastRecord[5], target->lastRecord[6]};
    EXPECT_EQ(others, (std::vector<float>{1, 2, 4, 5, 6, 7})) << tag;
    // The height is written into the bullet's own record as well, so the 3 that stood there is
    // gone after the first hit.
    EXPECT_FLOAT_EQ(m->Enemy_Damage_info[2], target->lastRecord[2]);
  }
}

TEST(MermiBullet, ASniperBulletUsesTheSniperHandlerAndShowsItsImpactWhereItStruck) {
  PropsRig rig;
  Engine& e = PropsRig::e();
  targetDummy* target = PropsRig::wall("Target", "Kukla", {1, 1.2f, 0});
  // Templates: the flight effect with its sound, the impact effect with a
  // child effect and a disabled impact sound.
  SceneObject& flight = e.createObject("Flight");
  // Silence is enough, as the test asks only whether the source is playing.
  flight.addComponent<AudioSource>()->clip = &AudioClip::add("test_flight", std::vector<float>(4410, 0.0f));
  SceneObject& impact = e.createObject("Impact");
  // Far behind the bullet's start, so that an impact effect found beyond x = 0.7 must have been
  // moved there.
  impact.transform().setPosition({-5, 0, 0});
  impact.addComponent<ParticleSystem>();
  e.createObject("Sparks", &impact.transform()).addComponent<ParticleSystem>();
  AudioSource* impactSound = impact.addComponent<AudioSource>();
  impactSound->setEnabled(false);
  Mermi* m = PropsRig::bullet<Mermi>();
  m->SniperBullet = true;
  m->projectileParticle = &flight;
  m->impactParticle = &impact;
  e.activatePending();
  // The handler follows from the SniperBullet flag, so it can be asked before any flight. The
  // macro compares the characters, not the pointers.
  EXPECT_STREQ(m->handlerName(), names::kEnemyDamageProcessSniperBullet);

  PropsRig::fly(*m);
  PropsRig::ticks(1);  // its first frame: the copies
  // On its first frame the bullet points both fields at copies of its own, so what it later moves,
  // shows or plays is not the template.
  ASSERT_NE(m->projectileParticle, &flight);
  ASSERT_NE(m->impactParticle, &impact);
  EXPECT_EQ(m->projectileParticle->transform().parent(), &m->transform()) << "the flight effect rides along";
  EXPECT_FALSE(m->impactParticle->activeSelf());
  // Kept so that the checks after the hit look at this same copy, whatever the bullet's field
  // holds by then.
  SceneObject* impactCopy = m->impactParticle;

  ASSERT_TRUE(PropsRig::runUntil([&] { return !m->object().activeSelf(); }, 60));
  EXPECT_EQ(target->hits, 1);
  EXPECT_EQ(target->lastHandler, names::kEnemyDamageProcessSniperBullet);
  EXPECT_TRUE(impactCopy->activeSelf());
  EXPECT_GT(impactCopy->transform().position().x, 0.7f) << "moved to where the bullet struck";
  EXPECT_TRUE(impactCopy->getComponent<ParticleSystem>()->isPlaying());
  EXPECT_TRUE(impactCopy->transform().children().front()->object().getComponent<ParticleSystem>()->isPlaying())
      << "child effects play too";
  EXPECT_TRUE(impactCopy->getComponent<AudioSource>()->enabled());
  EXPECT_FALSE(impactSound->enabled()) << "the template is left alone";

  // Shown again, the bullet plays its flight sound (the copy's).
  PropsRig::fly(*m);
  // On the first showing the copy did not exist yet, so this second one is where the sound played
  // on being shown can be seen.
  EXPECT_TRUE(m->projectileParticle->getComponent<AudioSource>()->isPlaying());
}

TEST(MermiBullet, OnlyTheFirstContactCountsUntilTheBulletIsShownAgain) {
  PropsRig rig;
  // Two targets in one place: the bullet meets both in the same step.
  targetDummy* a = PropsRig::wall("A", "Kukla", {1, 1.15f, 0});
  // Centred at 1.15 and 1.25, the two boxes lie either side of the bullet's 1.2 and both stand in
  // its way.
  targetDummy* b = PropsRig::wall("B", "Enemy", {1, 1.25f, 0});
  Mermi* m = PropsRig::bullet<Mermi>();
  PropsRig::e().activatePending();
  PropsRig::fly(*m);
  ASSERT_TRUE(PropsRig::runUntil([&] { return !m->object().activeSelf(); }, 60));
  // The sum is checked because it does not matter which of the two is told first.
  EXPECT_EQ(a->hits + b->hits, 1);
  PropsRig::fly(*m);
  // Showing the bullet clears its spent mark before it strikes anything; otherwise the second
  // flight would send nothing.
  EXPECT_FALSE(m->spent());
  ASSERT_TRUE(PropsRig::runUntil([&] { return !m->object().activeSelf(); }, 60));
  EXPECT_EQ(a->hits + b->hits, 2) << "a re-shown bullet is ready again";
}

// Hiding cancels the timed hide: a bullet shown again hides 3 s after that.
template <class B>
void checkTimedHide() {
  PropsRig rig;
  B* b = PropsRig::bullet<B>();
  PropsRig::e().activatePending();
  PropsRig::fly(*b, 0);  // shown at game time 0, going nowhere
  // 179 ticks are 2.983 s and the 180th makes 3 s, so the hide is pinned to a single tick. The end
  // of the test brackets 8 s in the same way, with 60 + 119 ticks and then one more.
  PropsRig::ticks(179);
  EXPECT_TRUE(b->object().activeSelf()) << "shown at 2.98 s";
  PropsRig::ticks(1);
  EXPECT_FALSE(b->object().activeSelf()) << "hidden at 3 s";

  PropsRig::fly(*b, 0);  // shown at 3 s
  PropsRig::ticks(60);
  b->Hide_Bullet();  // 4 s
  PropsRig::ticks(60);
  PropsRig::fly(*b, 0);  // shown again at 5 s: the 6 s hide was cancelled
  PropsRig::ticks(60);
  EXPECT_TRUE(b->object().activeSelf()) << "6 s";
  PropsRig::ticks(119);
  EXPECT_TRUE(b->object().activeSelf()) << "7.98 s";
  PropsRig::ticks(1);
  EXPECT_FALSE(b->object().activeSelf()) << "8 s: 3 s after it was shown again";
}

TEST(MermiBullet, HidingCancelsTheTimedHideAndAReShownBulletHidesThreeSecondsLater) { checkTimedHide<Mermi>(); }

// ---- Enemy_Bullet_Script -----------------------------------------------------------

TEST(EnemyBullet, APlayerHitSendsHalfTheContactHeightUnderDamageProcessAndHides) {
  PropsRig rig;
  targetDummy* player = PropsRig::wall("Player", names::kTagPlayer, {1, 1.2f, 0});
  Enemy_Bullet_Script* b = PropsRig::bullet<Enemy_Bullet_Script>();
  // Equal entries make the change at index 2 stand out: the contact at 1.2 must arrive there as
  // 0.6, with 9 still at both ends.
  b->Enemy_Damage_info = {9, 9, 9, 9, 9, 9, 9};
  PropsRig::e().activatePending();
  PropsRig::fly(*b);
  ASSERT_TRUE(PropsRig::runUntil([&] { return !b->object().activeSelf(); }, 60));
  // A hide this early comes from the hit, as the timed one is due only at 3 s.
  EXPECT_LT(Time::time(), 0.5f);
  ASSERT_EQ(player->hits, 1);
  EXPECT_EQ(player->lastHandler, names::kDamageProcess);
  ASSERT_EQ(player->lastRecord.size(), 7u);
  EXPECT_NEAR(player->lastRecord[2], 0.6f, 0.005f) << "half the contact's height";
  EXPECT_EQ(player->lastRecord[0], 9);
  EXPECT_EQ(player->lastRecord[6], 9);
}

TEST(EnemyBullet, TargetTagsOtherThanPlayerGetNothing) {
  PropsRig rig;
  targetDummy* kukla = PropsRig::wall("Kukla", names::kTagKukla, {1, 1.2f, 0});
  Enemy_Bullet_Script* b = PropsRig::bullet<Enemy_Bullet_Script>();
  PropsRig::e().activatePending();
  PropsRig::fly(*b);
  // Waits for the spent mark and not for the hide, because a strike on something other than the
  // player leaves this bullet visible.
  ASSERT_TRUE(PropsRig::runUntil([&] { return b->spent(); }, 60));
  // A few more ticks give a late message or hide the time to show up.
  PropsRig::ticks(5);
  EXPECT_EQ(kukla->hits, 0);
  EXPECT_TRUE(b->object().activeSelf()) << "spent, but it stays until its timed hide";
}

TEST(EnemyBullet, AfterGrazingAWallItsHitOnAPlayerSendsNothing) {
  PropsRig rig;
  // The bullet bounces off a wall ahead of it and flies back into a player.
  targetDummy* wall = PropsRig::wall("Wall", "Untagged", {1, 1.2f, 0}, 1);
  targetDummy* player = PropsRig::wall("Player", names::kTagPlayer, {-1, 1.2f, 0}, 1);
  // Bullet, wall and player are all fully bouncy and there is no gravity, so it flies from 0 to
  // the wall at 1, back to the player at -1 and off again.
  Enemy_Bullet_Script* b = PropsRig::bullet<Enemy_Bullet_Script>(1);
  PropsRig::e().activatePending();
  PropsRig::fly(*b);
  bool cameBack = false;
  PropsRig::runUntil(
      [&] {
        // Remembers that the bullet has been near the player. The flight is over when it is then
        // seen right of 0.5, which it can reach again only by bouncing off the player.
        cameBack = cameBack || b->transform().position().x < -0.7f;
        return b->transform().position().x > 0.5f && cameBack;  // back off the player too
      },
      150);
  EXPECT_TRUE(cameBack) << "it reached the player";
  // The wall used up the one contact that counts and has no player tag, so neither target hears of
  // anything.
  EXPECT_EQ(wall->hits + player->hits, 0);
  EXPECT_TRUE(b->object().activeSelf());
}

TEST(EnemyBullet, HidingCancelsTheTimedHideAndAReShownBulletHidesThreeSecondsLater) {
  checkTimedHide<Enemy_Bullet_Script>();
}

// ---- the scenery's gun and target ------------------------------------------------

TEST(BulletLauncher, ShowsTheNextHiddenBulletAtItsMuzzleEveryIntervalAndSkipsWhenAllFly) {
  PropsRig rig;
  Engine& e = PropsRig::e();
  SceneObject& gun = e.createObject("Gun");
  SceneObject& muzzle = e.createObject("Muzzle", &gun.transform());
  // Three different coordinates away from the origin, so that a shot from the gun's own place or
  // along a wrong axis shows in the position checks.
  muzzle.transform().setPosition({2, 1, 3});
  muzzle.transform().setRotation(Quat::euler(0, -90, 0));  // forward is -x
  std::vector<SceneObject*> pool;
  for (int i = 0; i < 2; ++i) pool.push_back(&PropsRig::bullet<Mermi>()->object());
  auto* l = gun.addComponent<bulletLauncher>();
  l->bullets = pool;
  l->muzzle = &muzzle.transform();
  l->speed = 0.6f;
  l->interval = 1;
  l->firstDelay = 0.5f;
  e.activatePending();

  // 29 ticks are 0.483 s, just short of the first delay of 0.5 s.
  PropsRig::ticks(29);
  EXPECT_EQ(l->shots, 0);
  PropsRig::ticks(1);  // 0.5 s
  ASSERT_EQ(l->shots, 1);
  ASSERT_TRUE(pool[0]->activeSelf());
  EXPECT_FALSE(pool[1]->activeSelf());
  PropsRig::ticks(30);  // 1 s
  const Vec3 p = pool[0]->transform().position();
  // The bullet has flown for 0.5 s at 0.6, so it has gone 0.3 along -x and stands at 1.7.
  EXPECT_NEAR(p.x, 2 - 0.6f * 0.5f, 0.015f) << "from the muzzle along its forward axis at its speed";
  EXPECT_NEAR(p.y, 1, 1e-4f);
  EXPECT_NEAR(p.z, 3, 1e-4f);
  PropsRig::ticks(30);  // 1.5 s: the second bullet
  EXPECT_EQ(l->shots, 2);
  EXPECT_TRUE(pool[1]->activeSelf());
  PropsRig::ticks(120);  // 3.5 s: both still flew when the gun asked (the first hides at 3.5, after it)
  // The gun found no hidden bullet at 2.5 s or 3.5 s: the first flies from 0.5 to 3.5 s, the
  // second from 1.5 to 4.5 s.
  EXPECT_EQ(l->shots, 2);
  EXPECT_FALSE(pool[0]->activeSelf());
  PropsRig::ticks(60);  // 4.5 s: the first flies again
  // A skipped shot is not made up for. The first bullet is free from 3.5 s on but waits for the
  // gun's next beat at 4.5 s.
  EXPECT_EQ(l->shots, 3);
  EXPECT_TRUE(pool[0]->activeSelf());
  // Back at the muzzle, not going on from where it was hidden.
  EXPECT_NEAR(pool[0]->transform().position().x, 2, 0.02f);
}

TEST(BulletLauncher, AGunWithoutAPauseBetweenShotsSaysSoAndDoesNotFire) {
  PropsRig rig;
  std::vector<std::string> warnings;
  // The sink is in place before the gun becomes active, so a warning given on its start is caught
  // too.
  log::Sink old = log::setSink([&](log::Level l, std::string_view line) {
    if (l == log::Level::Warning) warnings.emplace_back(line);
  });
  auto* l = PropsRig::e().createObject("Gun").addComponent<bulletLauncher>();
  l->bullets = {&PropsRig::bullet<Mermi>()->object()};
  l->interval = 0;
  PropsRig::e().activatePending();
  PropsRig::ticks(120);
  // Put back before the checks: the lambda refers to the local list, and a failing ASSERT below
  // would leave the test early.
  log::setSink(old);
  EXPECT_EQ(l->shots, 0);
  // Exactly one in 120 ticks: the gun speaks up once, not on each frame. It is fatal because the
  // next line reads the first entry.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Gun"), std::string::npos);
}

TEST(TargetDummy, AHitRocksThePivotAndFlashesThenBothSettle) {
  PropsRig rig;
  Engine& e = PropsRig::e();
  SceneObject& d = e.createObject("Dummy");
  SceneObject& pivot = e.createObject("Pivot", &d.transform());
  // A rest pose other than identity, so that a pivot settling to no rotation at all would be
  // noticed.
  const Quat rest = Quat::euler(0, 20, 0);
  pivot.transform().localRotation = rest;
  MeshRenderer* body = pivot.addComponent<MeshRenderer>();
  body->color = {0.2f, 0.3f, 0.4f, 1};
  auto* t = d.addComponent<targetDummy>();
  t->wobble = &pivot.transform();
  t->flash = {body};
  t->flashColor = {1, 1, 1, 1};
  e.activatePending();
  PropsRig::ticks(1);

  EXPECT_EQ(d.sendMessage(names::kEnemyDamageProcessBullet, {0, 0, 1.3f, 0, 0, 0, 0}), 1);
  EXPECT_TRUE(t->flashing());
  EXPECT_EQ(body->color.r, 1);
  float widest = 0;
  // Ten ticks are 0.167 s, just past the flash's 0.15 s. The widest swing is taken without its
  // sign, as the pivot may rock either way.
  for (int i = 0; i < 10; ++i) {
    PropsRig::ticks(1);
    widest = std::max(widest, std::fabs(t->wobbleAngle()));
  }
  EXPECT_FALSE(t->flashing()) << "0.15 s";
  EXPECT_FLOAT_EQ(body->color.r, 0.2f);
  EXPECT_GT(widest, 6.0f);
  EXPECT_GT(angle(pivot.transform().localRotation, rest), 1.0f);
  PropsRig::ticks(80);
  // Exactly 0, 1.5 s after the hit: the rocking comes to a real end and does not fade for ever.
  EXPECT_EQ(t->wobbleAngle(), 0);
  EXPECT_LT(angle(pivot.transform().localRotation, rest), 1e-3f) << "back at rest";
}

TEST(ArenaSky, ShownItSetsEveryCamerasSkyAndGroundAndHiddenItPutsThemBack) {
  PropsRig rig;
  Engine& e = PropsRig::e();
  Camera* main = e.createObject("Main").addComponent<Camera>();
  main->background = {0.1f, 0.1f, 0.2f, 1};
  Camera* screen = e.createObject("Screen").addComponent<Camera>();
  // A second camera that is not the main one shows that the sky is set on both.
  screen->isMain = false;
  screen->background = {0.5f, 0.7f, 0.9f, 1};
  SceneObject& arena = e.createObject("Arena");
  arena.setActive(false);
  auto* sky = arena.addComponent<arenaSky>();
  sky->color = {0.05f, 0.06f, 0.16f, 1};
  sky->ground = {0.1f, 0.12f, 0.09f, 1};
  e.activatePending();
  EXPECT_EQ(main->background.b, 0.2f) << "hidden, it changes nothing";

  arena.setActive(true);
  for (Camera* c : {main, screen}) {
    EXPECT_EQ(c->background.b, 0.16f);
    EXPECT_EQ(c->ground.a, 1);
    EXPECT_EQ(c->ground.g, 0.12f);
  }
  arena.setActive(false);
  EXPECT_EQ(main->background.b, 0.2f);
  EXPECT_EQ(screen->background.b, 0.9f);
  // Alpha 0 stands for no ground here, as alpha 1 did for the arena's own while it was shown.
  EXPECT_EQ(main->ground.a, 0) << "no ground again";

  // A camera gone meanwhile is left alone (the scene unloading).
  arena.setActive(true);
  e.destroy(&screen->object());
  // The tick lets the camera go before the arena is hidden. Hiding must then restore the camera
  // that is left and pass over the one that is gone.
  PropsRig::ticks(1);
  arena.setActive(false);
  EXPECT_EQ(main->background.b, 0.2f);
}

}  // namespace
}  // namespace rr::test
