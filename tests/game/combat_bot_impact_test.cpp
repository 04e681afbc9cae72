// The computer fighter's hit detectors on a one-player rig: its head and
// torso on bodies of their own, Red's fist, the floor, an out-of-ring volume
// and a ring push volume, the match controller deciding the fight. Contacts
// are handed to the detectors as the physics would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/botimpactContact.h"
#include "fighter/botController.h"
#include "match_rig.h"
#include "platform/log/log.h"
#include "platform/services/feedback.h"

namespace rr::test {
namespace {

// Builds a one-player match around a computer fighter reduced to a root body, a head and a torso,
// then lets each test call the detectors' contact and trigger handlers directly. A hit passes from
// the detector to the match controller's health2float, and the tests read back health, root
// velocity, effect copies, feedback and sound counts, log lines and match events. Handlers run
// without engine frames, so pushes from successive contacts add up on rigid0 undisturbed; only the
// effect's lifetime needs simulated time.
struct BotHitRig : MatchRig {
  botController* bot = nullptr;
  botimpactContact* head = nullptr;
  botimpactContact* body = nullptr;
  SceneObject* headObj = nullptr;
  SceneObject* torso = nullptr;
  SceneObject* spark = nullptr;
  SceneObject* redFist = nullptr;
  SceneObject* floor = nullptr;
  SceneObject* outVolume = nullptr;
  SceneObject* pushVolume = nullptr;
  SceneObject* ringWalls = nullptr;
  FeedbackEffects* punchShake = nullptr;
  FeedbackEffects* deadShake = nullptr;
  AudioSource* voice = nullptr;
  std::vector<std::string> log;
  log::Sink previousSink;

  BotHitRig() : MatchRig(1) {
    Engine& e = Engine::get();
    e.setLayers({"Default", "Ground", "Out"});
    // The sink captures this rig's address, so the rig must stay where it was built, and the
    // destructor has to put the previous sink back before the log vector goes away.
    previousSink = log::setSink([this](log::Level, std::string_view l) { log.emplace_back(l); });
    AudioClip* clip = &AudioClip::add("test_bot_hit", std::vector<float>(44100, 0.1f));
    ringWalls = &e.createObject("RingGorunmezcol");
    punchShake = e.createObject("PunchShake").addComponent<FeedbackEffects>();
    deadShake = e.createObject("DeadShake").addComponent<FeedbackEffects>();
    SceneObject& effects = e.createObject("Effects");
    // The original spark sits under an inactive parent, so it is not a scene root and sparks()
    // finds only the copies made by hits.
    effects.setActive(false);
    spark = &e.createObject("Spark", &effects.transform());
    bot = e.createObject("Bot").addComponent<botController>();
    gc->bot = bot;
    gc->isbot = true;
    auto part = [&](const char* name, Vec3 at) {
      SceneObject& o = e.createObject(name);
      o.transform().setPosition(at);
      o.transform().setRotation(Quat::euler(0, -90, 0));  // Blue faces -x
      RigidBody* b = o.addComponent<RigidBody>();
      b->useGravity = false;
      return std::pair<SceneObject*, RigidBody*>{&o, b};
    };
    auto [root, rootBody] = part("BotRoot", {1, 1, 0});
    (void)root;
    bot->rigid0 = rootBody;
    bot->gamecontrol = gc;
    headObj = part("BotHead", {1, 1.74f, 0}).first;
    torso = part("BotBody", {1, 1.38f, 0}).first;
    voice = e.createObject("BotVoice").addComponent<AudioSource>();
    bot->SoundSource = voice;
    bot->Hits = {clip};
    auto detector = [&](SceneObject& on, bool isHead) {
      botimpactContact* d = on.addComponent<botimpactContact>();
      d->blueSide = true;
      d->head = isHead;
      d->bot = bot;
      d->Player1 = red;
      d->punchParticle = spark;
      d->botpunchFeedbacks = punchShake;
      d->botdeadFeedbacks = deadShake;
      return d;
    };
    head = detector(*headObj, true);
    body = detector(*torso, false);
    redFist = &e.createObject("RedFist");
    redFist->tag = "redHand";
    floor = &e.createObject("Floor");
    floor->setLayer("Ground");
    outVolume = &e.createObject("OutEast");
    outVolume->setLayer("Out");
    outVolume->addComponent<Collider>()->setTrigger(true);
    pushVolume = &e.createObject("GetBRingEast");
    pushVolume->tag = "GetBRing";
    pushVolume->addComponent<Collider>()->setTrigger(true);
    e.activatePending();
    // onStart is called by hand because the constructor runs no frames and the tests deliver
    // contacts straight away.
    for (botimpactContact* d : {head, body}) d->onStart();
    // The bare fighter has no parts: its setup found no rigid bodies.
    bot->rigid0 = rootBody;
    // Hits count only once the fight has started; a test that wants them ignored clears the bot's
    // flag again.
    red->startBool = bot->startBool = true;
  }
  ~BotHitRig() { log::setSink(std::move(previousSink)); }

  // Makes a collision with a single contact point and a zeroed second field. It keeps a pointer to
  // the other object, which must outlive the call.
  static Collision touch(SceneObject& other, Vec3 at) {
    Collision c;
    c.other = &other;
    c.contacts.push_back({at, {}});
    return c;
  }
  std::vector<SceneObject*> sparks() const {
    std::vector<SceneObject*> out;
    // Looks at roots only and skips copies already marked destroyed, so an expired effect is not
    // counted.
    for (SceneObject* o : Engine::get().roots())
      if (o->name == "Spark" && !o->isDestroyed()) out.push_back(o);
    return out;
  }
  // Counts entries equal to the whole line; a longer line that merely contains the text does not
  // match.
  int logLines(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

TEST(BotImpact, RedsPunchOnTheTorsoPutsTheEffectAtTheTorsoWhereverTheFistTouched) {
  BotHitRig rig;
  rig.red->inPunchRight1 = true;
  // The touch point differs from the torso's centre (1, 1.38, 0) on all three axes, so an effect
  // placed at the contact would fail the position check below.
  rig.body->onContactBegin(BotHitRig::touch(*rig.redFist, {0.7f, 1.2f, 0.1f}));
  EXPECT_FLOAT_EQ(rig.gc->health2float, 90);
  auto sparks = rig.sparks();
  ASSERT_EQ(sparks.size(), 1u) << "one copy, left unparented";
  EXPECT_EQ(sparks[0]->transform().position(), rig.torso->transform().position());
  EXPECT_EQ(rig.punchShake->playCount(), 1u);
  EXPECT_EQ(rig.deadShake->playCount(), 0u);
  EXPECT_EQ(rig.voice->playCount(), 1u);
  // Blue faces -x: its root goes back along +x and up.
  Vec3 v = rig.bot->rigid0->velocity();
  EXPECT_NEAR(v.x, 10, 1e-3f);
  EXPECT_NEAR(v.y, 10, 1e-3f);
  EXPECT_EQ(rig.countEvents("\"side\":\"blue\",\"part\":\"body\",\"health\":90"), 1);
  // The copy goes after 2 s.
  MatchRig::runFor(2.1);
  EXPECT_TRUE(rig.sparks().empty());
}

TEST(BotImpact, RedsHandsOutsideAPunchAndHitsBeforeTheStartTakeNothing) {
  BotHitRig rig;
  rig.body->onContactBegin(BotHitRig::touch(*rig.redFist, {}));
  // From here the punch flag is set, so the unstarted fight alone must block the hit. The contact
  // above tested the opposite case: fight started, no punch under way.
  rig.red->inPunchLeft1 = true;
  rig.bot->startBool = false;
  rig.head->onContactBegin(BotHitRig::touch(*rig.redFist, {}));
  rig.head->onContactBegin(BotHitRig::touch(*rig.floor, {}));
  rig.head->onTriggerEnter(*rig.outVolume->getComponent<Collider>());
  EXPECT_EQ(rig.gc->health2float, 100);
  EXPECT_TRUE(rig.sparks().empty());
  EXPECT_EQ(rig.punchShake->playCount(), 0u);
}

TEST(BotImpact, TheHeadOnTheFloorCostsOnePunchAndThrowsOnlyWhenTheBarIsEmpty) {
  BotHitRig rig;
  rig.head->onContactBegin(BotHitRig::touch(*rig.floor, {}));
  EXPECT_FLOAT_EQ(rig.gc->health2float, 90);
  EXPECT_TRUE(rig.ringWalls->activeSelf());
  EXPECT_EQ(rig.logLines("dead force"), 0);
  EXPECT_TRUE(rig.sparks().empty()) << "no effect, no blood";
  EXPECT_EQ(rig.punchShake->playCount() + rig.deadShake->playCount(), 0u);
  EXPECT_EQ(rig.countEvents("\"ev\":\"hit\""), 0) << "not a counted punch";
  // The torso detector does not react to the floor.
  rig.body->onContactBegin(BotHitRig::touch(*rig.floor, {}));
  EXPECT_FLOAT_EQ(rig.gc->health2float, 90);

  // Leaves exactly one floor hit's worth of health, 10 - 10 = 0, so the next contact is the
  // knock-out.
  rig.gc->health2float = 10;
  rig.head->onContactBegin(BotHitRig::touch(*rig.floor, {}));
  EXPECT_FLOAT_EQ(rig.gc->health2float, 0);
  EXPECT_EQ(rig.winText->text, "Red wins!");
  EXPECT_FALSE(rig.ringWalls->activeSelf());
  EXPECT_EQ(rig.logLines("dead force"), 1);
  EXPECT_EQ(rig.deadShake->playCount(), 1u);
  // The expected frame and time are both 0 because no frame has run; stepping the engine earlier
  // in this test could change the stamp.
  EXPECT_EQ(rig.countEvents("\"ev\":\"ko\",\"frame\":0,\"t\":0,\"loser\":\"blue\",\"cause\":\"floor\""), 1);
  // Each floor contact pushes 10 up; the throw adds 30, along the head's axes.
  EXPECT_NEAR(rig.bot->rigid0->velocity().y, 10 + 10 + 30, 1e-3f);
}

TEST(BotImpact, OutOfTheRingCostsOnePunchAndTheRingPushVolumeDoesNothing) {
  BotHitRig rig;
  Collider& push = *rig.pushVolume->getComponent<Collider>();
  // Gives the bot a body and a force, so a push from the volume could show up as velocity;
  // otherwise the zero check would prove little.
  rig.bot->bodyRigid = rig.bot->rigid0;
  rig.bot->force = 2.4f;
  rig.head->onTriggerEnter(push);
  rig.body->onTriggerEnter(push);
  EXPECT_EQ(rig.bot->rigid0->velocity(), (Vec3{}));
  // The same volume is given to the torso first and then to the head, so the single loss of 10 can
  // only come from the head.
  rig.body->onTriggerEnter(*rig.outVolume->getComponent<Collider>());
  EXPECT_EQ(rig.gc->health2float, 100) << "only the head leaves the ring";
  rig.head->onTriggerEnter(*rig.outVolume->getComponent<Collider>());
  EXPECT_FLOAT_EQ(rig.gc->health2float, 90);
}

TEST(BotImpact, TenPunchesEmptyTheBarAndTheTenthThrowsTheComputerFighter) {
  BotHitRig rig;
  // The flag stays set throughout, so every contact in the loop counts as a punch: 10 × 10 takes
  // the bar from 100 to 0.
  rig.red->inPunchLeft1 = true;
  for (int i = 0; i < 10; ++i) rig.head->onContactBegin(BotHitRig::touch(*rig.redFist, {}));
  EXPECT_EQ(rig.gc->health2float, 0);
  // The knock-out clears the same flag that gates hits, which is why the eleventh contact below
  // adds no hit event.
  EXPECT_FALSE(rig.bot->startBool);
  EXPECT_EQ(rig.logLines("dead force"), 1);
  EXPECT_EQ(rig.countEvents("\"loser\":\"blue\",\"cause\":\"health\""), 1);
  rig.head->onContactBegin(BotHitRig::touch(*rig.redFist, {}));
  EXPECT_EQ(rig.countEvents("\"ev\":\"hit\""), 10) << "nothing counts after the knock-out";
}

}  // namespace
}  // namespace rr::test
