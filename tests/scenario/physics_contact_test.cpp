// Contacts and trigger entries on the Sandbox's real content: a punch that
// lands on a head, a head that leaves the ring, a head made a trigger.
#include <algorithm>
#include <cstdio>

#include "physics_fighters.h"

namespace rr::test {
namespace {

class SandboxContactTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    if (HasFatalFailure()) return;
    red.standing();
    blue.standing();
  }
  // Red holds its right arm out in the punch pose; Blue's arms are hidden
  // (out of the world) so no guard is in the way.
  void extendRedArm() {
    for (size_t i : {3, 4, 5, 6}) blue.parts[i]->setActive(false);
    blue.rightHand->object().setActive(false);
    blue.leftHand->object().setActive(false);
    red.joints[3]->setTargetRotation({0.74f, 0.04f, 0, 1});
    red.joints[4]->setTargetRotation({0.2f, 0, 0, 1});
    rt->runSeconds(0.6);
  }
  // Walks Blue, body and all, at 0.25 m/s across the floor towards Red's
  // fist until its head's centre is `until` from the fist's centre, and holds
  // it there.
  void bringHeadTo(float until, StepWatch& w) {
    w.before = [this, until] {
      Vec3 d = red.rightHand->transform().position() - blue.head().position();
      if (d.magnitude() <= until) return;
      Vec3 step = Vec3{d.x, 0, d.z}.normalized() * 0.005f;
      blue.top->transform().setPosition(blue.top->transform().position() + step);
    };
    rt->runSeconds(2.5);
  }
  int handContacts(const PartLog& log, const std::string& tag) const {
    int n = 0;
    for (auto& c : log.contacts) n += c.otherTag() == tag ? 1 : 0;
    return n;
  }
};

TEST_F(SandboxContactTest, AFistDrivenIntoAHeadIsOneContactBeginWithTheHandTagAndAPointOnTheHead) {
  PartLog& head = attach<PartLog>(*blue.parts[2]);
  PartLog& fist = attach<PartLog>(red.rightHand->object());
  extendRedArm();
  ASSERT_EQ(handContacts(head, "redHand"), 0) << "nothing touched yet";
  StepWatch& w = watch();
  bringHeadTo(0.15f, w);  // pressed 1.5 cm into the head and the glove

  ASSERT_EQ(handContacts(head, "redHand"), 1);
  const Collision* hit = nullptr;
  Vec3 center, fistAt;  // the head's and the fist's centres when it was told
  for (size_t i = 0; i < head.contacts.size(); ++i)
    if (head.contacts[i].otherTag() == "redHand") {
      hit = &head.contacts[i];
      center = head.contactSelfPositions[i];
      fistAt = head.contactOtherPositions[i];
    }
  EXPECT_EQ(hit->other, &red.rightHand->object());
  EXPECT_EQ(hit->otherBody, red.rightHand);
  EXPECT_EQ(hit->thisCollider, blue.parts[2]->getComponent<Collider>());
  ASSERT_FALSE(hit->contacts.empty());
  // The point lies on the head's sphere (radius 0.11) on the fist's side;
  // the normal points from the fist into the head.
  Vec3 toFist = (fistAt - center).normalized();
  for (const ContactPoint& cp : hit->contacts) {
    EXPECT_NEAR(distance(cp.point, center), 0.11f, 0.02f);
    EXPECT_GT(dot((cp.point - center).normalized(), toFist), 0.8f);
    EXPECT_LT(dot(cp.normal, toFist), -0.8f);
  }
  // The fist's object hears of the head, once.
  int onFist = 0;
  for (auto& c : fist.contacts) onFist += c.other == blue.parts[2] ? 1 : 0;
  EXPECT_EQ(onFist, 1);
  EXPECT_TRUE(head.triggers.empty());
}

TEST_F(SandboxContactTest, AHeadMovedIntoAnOutVolumeEntersItOnce) {
  PartLog& head = attach<PartLog>(*blue.parts[2]);
  rt->runSeconds(0.5);
  EXPECT_TRUE(head.triggers.empty());
  blue.top->transform().setPosition({5.5f, 0, 0});  // beyond the east ropes
  rt->runSeconds(1);
  const int out = Engine::get().layerNumber("Out");
  ASSERT_GE(out, 0);
  ASSERT_EQ(head.triggers.size(), 1u);
  EXPECT_EQ(head.triggers[0]->object().layer(), out);
  EXPECT_TRUE(head.triggers[0]->isTrigger());
  EXPECT_GT(blue.head().position().x, 3.4f);
}

TEST_F(SandboxContactTest, TheRingsVolumesAreLookedIntoOnlyForAPartThatHearsThem) {
  // Nothing in the Sandbox handles trigger entries. Blue is put beyond the
  // east ropes twice, the same run but for a logger on its head the second
  // time (trigger pairs push nothing): only then is the head's pair with the
  // "Out" volume looked into.
  auto outside = [&](bool logged) {
    PartLog* head = logged ? &attach<PartLog>(*blue.parts[2]) : nullptr;
    rt->runSeconds(0.5);
    blue.top->transform().setPosition({5.5f, 0, 0});
    rt->runSeconds(1);
    return std::pair{physicsStats().narrowphasePairs, head ? head->triggers.size() : 0};
  };
  const auto [unheard, none] = outside(false);
  TearDown();
  SetUp();
  const auto [heard, entries] = outside(true);
  EXPECT_GT(heard, unheard);
  EXPECT_EQ(entries, 1u);
}

TEST_F(SandboxContactTest, AHeadSwitchedToATriggerLetsTheFistThroughAndReportsIt) {
  PartLog& head = attach<PartLog>(*blue.parts[2]);
  extendRedArm();
  Collider* headCol = blue.parts[2]->getComponent<Collider>();
  headCol->setTrigger(true);
  StepWatch& w = watch();
  bringHeadTo(0.03f, w);  // the fist ends up inside the head
  EXPECT_EQ(handContacts(head, "redHand"), 0);
  // The glove enters once (the forearm behind it may follow it in).
  Collider* glove = red.rightHand->object().getComponent<Collider>();
  EXPECT_EQ(std::count(head.triggers.begin(), head.triggers.end(), glove), 1);
  // Not pushed: the head still sits on its neck, over the chest, and the fist
  // is inside it.
  Vec3 chest = blue.parts[1]->transform().position();
  EXPECT_LT(Vec3(blue.head().position().x - chest.x, 0, blue.head().position().z - chest.z).magnitude(), 0.03f);
  EXPECT_LT(distance(blue.head().position(), red.rightHand->transform().position()), 0.11f);

  // Solid again around the fist: a contact begins.
  headCol->setTrigger(false);
  rt->runSeconds(0.1);
  EXPECT_EQ(handContacts(head, "redHand"), 1);
}

}  // namespace
}  // namespace rr::test
