// The hit detectors on a small rig: Red's and Blue's head and torso
// detectors on bodies of their own, the match controller deciding the
// fight, a fist of each side, the floor, an out-of-ring volume and a ring
// push volume. Contacts are handed to the detectors as the physics would.
#include <gtest/gtest.h>

#include <ostream>

#include "combat/ImpactContact.h"
#include "fighter/botController.h"
#include "match_rig.h"
#include "platform/services/feedback.h"

namespace rr::test {
namespace {

// Hands made-up contacts and trigger entries straight to the hit detectors and reads back what
// they did to health, velocities, sounds, effects, walls and the event log. Each test builds its
// own rig, sets a punch or attack flag by hand where a blow should count, then calls a detector. A
// detector takes the struck fighter's state from its own controller and the striker's flags from
// the opponent or the bot. The tests run no frames, so flags stay set and velocities add up from
// one contact to the next.
struct HitRig : MatchRig {
  ImpactContact* redHead = nullptr;
  ImpactContact* redBody = nullptr;
  ImpactContact* blueHead = nullptr;
  ImpactContact* blueBody = nullptr;
  SceneObject* redFist = nullptr;
  SceneObject* blueFist = nullptr;
  SceneObject* floor = nullptr;
  SceneObject* outVolume = nullptr;
  SceneObject* pushVolume = nullptr;
  SceneObject* ringWalls = nullptr;
  botController* bot = nullptr;
  AudioSource* redVoice = nullptr;
  AudioSource* impact = nullptr;
  FeedbackEffects* shake = nullptr;
  AudioClip* clip = nullptr;

  // The mode goes on to the match rig and decides whose flags Red's detectors listen to. The
  // default of 2 is the two-player fight, where a blow on Red counts through Blue's punch flags.
  explicit HitRig(int mode = 2) : MatchRig(mode) {
    Engine& e = Engine::get();
    e.setLayers({"Default", "Ground", "Out"});
    clip = &AudioClip::add("test_hit", std::vector<float>(44100, 0.1f));
    impact = e.createObject("ImpactSound").addComponent<AudioSource>();
    shake = e.createObject("Shake").addComponent<FeedbackEffects>();
    ringWalls = &e.createObject("RingGorunmezcol");
    bot = e.createObject("Bot").addComponent<botController>();
    rig(*red, true);
    rig(*blue, false);
    redFist = &e.createObject("RedFist");
    redFist->tag = "redHand";
    blueFist = &e.createObject("BlueFist");
    blueFist->tag = "blueHand";
    floor = &e.createObject("Floor");
    floor->setLayer("Ground");
    outVolume = &e.createObject("OutEast");
    outVolume->setLayer("Out");
    outVolume->addComponent<Collider>()->setTrigger(true);
    pushVolume = &e.createObject("GetBRingEast");
    pushVolume->tag = "GetBRing";
    pushVolume->addComponent<Collider>()->setTrigger(true);
    // Activation waits until both fighters are wired. The detectors' start step is then called by
    // hand, since no frame runs to do it, and it must come before the first contact.
    e.activatePending();
    for (ImpactContact* d : {redHead, redBody, blueHead, blueBody}) d->onStart();
    // Both fighters must have started, or contacts cost nothing. A test of the time before the
    // start clears the flag again.
    red->startBool = blue->startBool = true;
  }

  // Root, head and torso bodies, the push direction and the voice of a fighter.
  void rig(TovController& t, bool isRed) {
    Engine& e = Engine::get();
    const std::string side = isRed ? "Red" : "Blue";
    auto body = [&](const char* part) {
      SceneObject& o = e.createObject(side + part);
      // A yaw of 90 degrees turns forward to +x and -90 turns it to -x, so the fighters face
      // opposite ways and a push back has the opposite sign for each.
      o.transform().setRotation(Quat::euler(0, isRed ? 90.0f : -90.0f, 0));
      RigidBody* b = o.addComponent<RigidBody>();
      // Without gravity, the velocities the tests read come from the detectors' pushes alone.
      b->useGravity = false;
      return std::pair<SceneObject*, RigidBody*>{&o, b};
    };
    auto [root, rootBody] = body("Root");
    auto [headObj, headBody] = body("Head");
    auto [torso, torsoBody] = body("Body");
    (void)root;
    (void)headBody;
    // Two bodies take two kinds of push: punches and the knock-out throw are read from rigid0, the
    // ring push from bodyRigid. Swapping them would leave the velocity checks reading a body that
    // never moved.
    t.rigid0 = rootBody;
    t.bodyRigid = torsoBody;
    t.forceTransform = &root->transform();
    t.force = 2.4f;
    SceneObject& voice = e.createObject(side + "Voice");
    t.SoundSource = voice.addComponent<AudioSource>();
    t.Hits = {clip};
    if (isRed) redVoice = t.SoundSource;
    auto detector = [&](SceneObject& on, bool isHead) {
      ImpactContact* d = on.addComponent<ImpactContact>();
      d->redSide = isRed;
      d->blueSide = !isRed;
      d->head = isHead;
      // Tov_Player is the fighter this detector belongs to, while Player1 and Player2 are Red and
      // Blue on all four detectors. That is how a detector on Red can see that Blue is punching.
      d->Tov_Player = &t;
      d->Player1 = red;
      d->Player2 = blue;
      d->botPlayer = bot;
      d->soundcalbool = true;
      d->ImpactSource = impact;
      d->Impactsounds = {clip};
      // One effect object stands in all four slots, so its play count tells that something played
      // but not which set. The knock-out test puts separate objects here for that reason.
      d->PunchFeedbacks = d->PunchFeedbacks2 = d->DeadFeedbacks = d->DeadFeedbacks2 = shake;
      return d;
    };
    (isRed ? redHead : blueHead) = detector(*headObj, true);
    (isRed ? redBody : blueBody) = detector(*torso, false);
  }

  // Builds a collision with a single contact point, by default at about head height. Only a
  // pointer to the other object is kept, so that object must outlive the collision.
  static Collision touch(SceneObject& other, Vec3 at = {0.1f, 1.7f, 0}) {
    Collision c;
    c.other = &other;
    c.contacts.push_back({at, {}});
    return c;
  }
};

TEST(Impact, AHandThatIsNotPunchingTakesNothingAndPlaysNothing) {
  HitRig rig;
  // The fists carry the right tags but no punch flag is set, so a touch by a tagged hand alone
  // must not count.
  rig.redBody->onContactBegin(HitRig::touch(*rig.blueFist));
  rig.blueHead->onContactBegin(HitRig::touch(*rig.redFist));
  EXPECT_EQ(rig.gc->health1float, 100);
  EXPECT_EQ(rig.gc->health2float, 100);
  EXPECT_EQ(rig.impact->playCount(), 0u);
  EXPECT_EQ(rig.redVoice->playCount(), 0u);
  EXPECT_EQ(rig.shake->playCount(), 0u);
}

TEST(Impact, ACountedPunchTakesHealthPushesBackAndPlaysItsSoundsAndEffects) {
  HitRig rig;
  // The flag is set directly and nothing clears it, so the second contact further down counts as
  // another punch without a new start.
  rig.blue->inPunchLeft2 = true;
  rig.redHead->onContactBegin(HitRig::touch(*rig.blueFist, {-0.2f, 1.75f, 0.05f}));
  // A default punch costs 10 of the 100 points, and the bar shows 90 / 100 = 0.9.
  EXPECT_FLOAT_EQ(rig.gc->health1float, 90);
  EXPECT_FLOAT_EQ(rig.redHealth->fillAmount(), 0.9f);
  EXPECT_EQ(rig.redHead->hitPosition, (Vec3{-0.2f, 1.75f, 0.05f}));
  EXPECT_EQ(rig.impact->playCount(), 1u);
  EXPECT_EQ(rig.redVoice->playCount(), 1u);
  EXPECT_EQ(rig.shake->playCount(), 1u);
  // Red faces +x: pushed back along -x and up, by 10 each.
  Vec3 v = rig.red->rigid0->velocity();
  EXPECT_NEAR(v.x, -10, 1e-3f);
  EXPECT_NEAR(v.y, 10, 1e-3f);
  EXPECT_NE(rig.events.str().find("{\"ev\":\"hit\""), std::string::npos);
  EXPECT_NE(rig.events.str().find("\"side\":\"red\",\"part\":\"head\",\"health\":90"), std::string::npos);
  // A second punch while the voice still plays starts no new voice.
  rig.redBody->onContactBegin(HitRig::touch(*rig.blueFist));
  EXPECT_FLOAT_EQ(rig.gc->health1float, 80);
  EXPECT_EQ(rig.redVoice->playCount(), 1u);
  EXPECT_EQ(rig.impact->playCount(), 2u);
}

TEST(Impact, TenDefaultPunchesEmptyABarAndTheTenthKnocksOutAtExactlyZero) {
  HitRig rig;
  rig.red->inPunchRight1 = true;
  for (int i = 1; i <= 10; ++i) {
    // Checked before each blow, so the walls are known to stand through the ninth punch and only
    // the tenth may open them.
    EXPECT_TRUE(rig.ringWalls->activeSelf()) << i;
    rig.blueBody->onContactBegin(HitRig::touch(*rig.redFist));
  }
  EXPECT_EQ(rig.gc->health2float, 0);
  EXPECT_EQ(rig.winText->text, "Red wins!");
  EXPECT_FALSE(rig.ringWalls->activeSelf());  // the knock-out throw opens the ring
  // Blue faces -x: thrown back along +x, and up by 3 × 10 on top of the hit's 10.
  Vec3 v = rig.blue->rigid0->velocity();
  // Ten pushes of 10 give 100 by themselves, so a speed above 109 can only be reached with the
  // throw's own share added.
  EXPECT_GT(v.x, 10 * 10 + 9);
  EXPECT_EQ(rig.countEvents("\"ev\":\"ko\",\"frame\":0,\"t\":0,\"loser\":\"blue\",\"cause\":\"health\""), 1);
  // After the knock-out nothing counts.
  rig.blueBody->onContactBegin(HitRig::touch(*rig.redFist));
  EXPECT_EQ(rig.gc->health2float, 0);
  // The tenth punch is logged both as a hit and as the knock-out; the eleventh contact adds no
  // event.
  EXPECT_EQ(rig.countEvents("\"ev\":\"hit\""), 10);
}

// A knock-out plays the struck side's knock-out set (the longer rumble)
// whatever its cause; the counted punches before it play the punch set.
TEST(Impact, EveryKnockOutPlaysTheKnockOutSetWhateverItsCause) {
  struct Case {
    const char* what;
    bool redLoses;
    // A plain function pointer is enough because the lambdas capture nothing and receive the rig
    // as an argument.
    void (*knockOut)(HitRig&);
    // Punches that play the punch set. It is 9 for ten blows because the last one plays the
    // knock-out set instead, and 0 where the floor or the ring ends the fight at once.
    uint64_t punches;
  } cases[] = {
      {"ten punches on Blue", false,
       [](HitRig& r) {
         r.red->inPunchRight1 = true;
         for (int i = 0; i < 10; ++i) r.blueBody->onContactBegin(HitRig::touch(*r.redFist));
       },
       9},
      {"ten punches on Red", true,
       [](HitRig& r) {
         r.blue->inPunchLeft2 = true;
         for (int i = 0; i < 10; ++i) r.redHead->onContactBegin(HitRig::touch(*r.blueFist));
       },
       9},
      {"Red's head on the floor", true, [](HitRig& r) { r.redHead->onContactBegin(HitRig::touch(*r.floor)); }, 0},
      {"Red's head out of the ring", true,
       [](HitRig& r) { r.redHead->onTriggerEnter(*r.outVolume->getComponent<Collider>()); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh rig for each case, since an ended fight ignores further blows and would spoil the
    // next one.
    HitRig rig;
    Engine& e = Engine::get();
    FeedbackEffects* punch[2] = {e.createObject("PunchRed").addComponent<FeedbackEffects>(),
                                 e.createObject("PunchBlue").addComponent<FeedbackEffects>()};
    FeedbackEffects* ko[2] = {e.createObject("KnockOutRed").addComponent<FeedbackEffects>(),
                              e.createObject("KnockOutBlue").addComponent<FeedbackEffects>()};
    for (ImpactContact* d : {rig.redHead, rig.redBody, rig.blueHead, rig.blueBody}) {
      d->PunchFeedbacks = punch[0];
      d->PunchFeedbacks2 = punch[1];
      d->DeadFeedbacks = ko[0];
      d->DeadFeedbacks2 = ko[1];
    }
    c.knockOut(rig);
    ASSERT_TRUE(rig.gc->endFight);
    const int loser = c.redLoses ? 0 : 1;
    EXPECT_EQ(ko[loser]->playCount(), 1u);
    EXPECT_EQ(punch[loser]->playCount(), c.punches);
    // The winner's two sets stay silent. The counts are unsigned, so a sum of zero means that both
    // are zero.
    EXPECT_EQ(ko[1 - loser]->playCount() + punch[1 - loser]->playCount(), 0u);
  }
}

struct ModeCase {
  const char* what;
  int mode;
  bool bluePunching;
  bool botAttacking;
  float redHealth;
};
// Found by the test framework through the type's namespace, so a failure shows the case's name
// rather than its raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.what; }
class ImpactModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ImpactModeTest, RedsDetectorsListenToTheOpponentOfTheMode) {
  const ModeCase& c = GetParam();
  HitRig rig(c.mode);
  rig.blue->inPunchRight2 = c.bluePunching;
  rig.bot->attackr2 = c.botAttacking;
  // The same blue fist touches Red in every mode; only the flag that is consulted differs. With
  // the bot attacking and Blue idle, mode 1 gives 90 and mode 2 leaves 100.
  rig.redHead->onContactBegin(HitRig::touch(*rig.blueFist));
  EXPECT_FLOAT_EQ(rig.gc->health1float, c.redHealth);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Impact, ImpactModeTest,
                         ::testing::Values(ModeCase{"two_players_blue_punches", 2, true, false, 90},
                                           ModeCase{"two_players_ignore_the_bot", 2, false, true, 100},
                                           ModeCase{"one_player_ignores_blue", 1, true, false, 100},
                                           ModeCase{"one_player_the_bot_attacks", 1, false, true, 90},
                                           ModeCase{"another_mode_ignores_every_hand", 3, true, true, 100}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Impact, TheHeadOnTheFloorCostsRedAThousandAndBlueOnePunch) {
  HitRig rig;
  // A marker value no contact here uses, so any write to the punch point by the floor would show
  // at the end.
  rig.redHead->hitPosition = {1, 2, 3};
  rig.blueHead->onContactBegin(HitRig::touch(*rig.floor));
  EXPECT_FLOAT_EQ(rig.gc->health2float, 90);
  EXPECT_FALSE(rig.gc->endFight);
  EXPECT_TRUE(rig.ringWalls->activeSelf());
  rig.blueBody->onContactBegin(HitRig::touch(*rig.floor));  // the torso ignores the floor
  EXPECT_FLOAT_EQ(rig.gc->health2float, 90);
  rig.redHead->onContactBegin(HitRig::touch(*rig.floor));
  // 100 - 1000 = -900: health is not clamped at zero, so code that reads it must cope with
  // negative values.
  EXPECT_FLOAT_EQ(rig.gc->health1float, -900);
  EXPECT_EQ(rig.winText->text, "Blue wins!");
  EXPECT_FALSE(rig.ringWalls->activeSelf());
  EXPECT_EQ(rig.redHead->hitPosition, (Vec3{1, 2, 3}));  // the floor does not move the last punch point
  EXPECT_EQ(rig.countEvents("\"loser\":\"red\",\"cause\":\"floor\""), 1);
}

TEST(Impact, AHeadThatLeavesTheRingIsOut) {
  HitRig rig;
  // The torso may cross the boundary at no cost; only the head's entry into the volume ends the
  // fight.
  rig.redBody->onTriggerEnter(*rig.outVolume->getComponent<Collider>());
  EXPECT_EQ(rig.gc->health1float, 100);
  rig.redHead->onTriggerEnter(*rig.outVolume->getComponent<Collider>());
  EXPECT_TRUE(rig.gc->endFight);
  EXPECT_EQ(rig.countEvents("\"loser\":\"red\",\"cause\":\"out\""), 1);
}

TEST(Impact, BeforeTheStartNothingCountsButTheRingStillPushesOncePerDetector) {
  HitRig rig;
  // Only Red's flag is cleared. Blue's punch flag is set below, so it is Red's missing start that
  // stops the blow from counting.
  rig.red->startBool = false;
  rig.blue->inPunchLeft2 = true;
  rig.redHead->onContactBegin(HitRig::touch(*rig.blueFist));
  rig.redHead->onContactBegin(HitRig::touch(*rig.floor));
  rig.redHead->onTriggerEnter(*rig.outVolume->getComponent<Collider>());
  EXPECT_EQ(rig.gc->health1float, 100);
  EXPECT_EQ(rig.impact->playCount(), 0u);
  // Head and torso both enter the push volume: two impulses of force along
  // the push direction on the 1 kg torso.
  Collider& push = *rig.pushVolume->getComponent<Collider>();
  rig.redHead->onTriggerEnter(push);
  rig.redBody->onTriggerEnter(push);
  Vec3 v = rig.red->bodyRigid->velocity();
  // Each detector adds 2.4 to the same torso, giving 4.8 along +x, the way Red faces. One shared
  // push for both would give only 2.4.
  EXPECT_NEAR(v.x, 2 * 2.4f, 1e-4f);
  EXPECT_NEAR(v.z, 0, 1e-4f);
}

}  // namespace
}  // namespace rr::test
