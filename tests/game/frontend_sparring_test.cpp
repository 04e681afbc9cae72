// The sparring fighters' brains on bare fighters: the opening right-then-left
// attacks, one attack a cycle after that, the same real-time timeline at any
// game speed, the position loop's marks, and whose punches are heard in the
// winner scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fighter/TovController.h"
#include "frontend/menu_char_control.h"
#include "frontend/menu_char_control2.h"
#include "frontend_rig.h"
#include "platform/math/mathf.h"

namespace rr::test {
namespace {

// What the brain did to its fighter, tick by tick: presses and releases of
// each control with the real time they happened.
struct Change {
  double at;
  std::string what;
  bool operator==(const Change&) const = default;
};

struct Sparring : FrontRig {
  TovController* red;
  menu_char_control* brain;
  AudioSource* source;
  Transform *centre, *left, *right;
  explicit Sparring(bool inmenu = true) : FrontRig(inmenu ? "1_mainMenu" : "WinnerScene") {
    random().reseed(7);
    red = make("Red").addComponent<TovController>();
    red->playerint = 1;
    red->menubool = true;
    brain = make("RedBrain").addComponent<menu_char_control>();
    source = brain->object().addComponent<AudioSource>();
    brain->tovplayer1 = red;
    brain->root1 = &red->object().transform();
    centre = &make("Centre").transform();
    left = &make("Left").transform();
    right = &make("Right").transform();
    left->localPosition = {0.4f, 0, 0};
    right->localPosition = {-0.45f, 0, 0};
    brain->centerpoint = centre;
    brain->leftpoint = left;
    brain->rightpoint = right;
    brain->minTime = brain->maxTime = 0.5f;
    brain->attackMin = brain->attackMax = 0.3f;
    brain->inmenu = inmenu;
    brain->punchSource = source;
    brain->punchSounds = {&AudioClip::add("test_swing", std::vector<float>(441, 0.0f))};
  }
  // Runs `realSeconds` and lists every change of the fighter's intents.
  std::vector<Change> record(double realSeconds) {
    std::vector<Change> out;
    bool r = red->attackR1, l = red->attackL1, w = red->right1, b = red->left1;
    uint64_t sounds = source->playCount();
    const double end = Time::realtimeAsDouble() + realSeconds;
    while (Time::realtimeAsDouble() < end) {
      tick();
      const double t = Time::realtimeAsDouble();
      if (red->attackR1 != r) out.push_back({t, red->attackR1 ? "R down" : "R up"});
      if (red->attackL1 != l) out.push_back({t, red->attackL1 ? "L down" : "L up"});
      if (red->right1 != w) out.push_back({t, red->right1 ? "walk right" : "stop right"});
      if (red->left1 != b) out.push_back({t, red->left1 ? "walk left" : "stop left"});
      for (; sounds < source->playCount(); ++sounds) out.push_back({t, "sound"});
      r = red->attackR1, l = red->attackL1, w = red->right1, b = red->left1;
    }
    return out;
  }
};

TEST(Sparring, TheOpeningIsARightAttackThenALeftOneRightAfterItsReleaseAndAgainAfterThePause) {
  Sparring s;
  s.live();
  std::vector<Change> c = s.record(1.5);
  ASSERT_GE(c.size(), 8u);
  EXPECT_EQ(c[0].what, "R down");
  EXPECT_EQ(c[1].what, "sound");
  EXPECT_EQ(c[0].at, c[1].at);
  EXPECT_GE(c[0].at, 0.1 - 1e-9);  // after the first pause of 0.1..0.2 s
  EXPECT_LE(c[0].at, 0.2 + 1.0 / 60);
  // Released after the hold; the left attack is pressed in the same frame,
  // with its sound.
  EXPECT_EQ(c[2].what, "R up");
  EXPECT_NEAR(c[2].at - c[0].at, 0.3, 1.0 / 60 + 1e-9);
  EXPECT_EQ(c[3].what, "L down");
  EXPECT_EQ(c[4].what, "sound");
  EXPECT_EQ(c[3].at, c[2].at);
  // The next cycle presses the (still held) left attack again with another
  // sound after its pause; 0.3 s later it releases it and, in the same
  // frame, presses a drawn arm with its sound: the right (a change of both),
  // or the left again (no change to see, only the sound).
  EXPECT_EQ(c[5].what, "sound");
  EXPECT_GE(c[5].at - c[2].at, 0.1 - 1e-9);
  std::vector<std::string> atRelease;
  for (const Change& ch : c)
    if (std::fabs(ch.at - (c[5].at + 0.3)) < 0.5 / 60) atRelease.push_back(ch.what);
  std::sort(atRelease.begin(), atRelease.end());
  const std::vector<std::string> drawnRight{"L up", "R down", "sound"}, drawnLeft{"sound"};
  EXPECT_TRUE(atRelease == drawnRight || atRelease == drawnLeft) << ::testing::PrintToString(atRelease);
  EXPECT_TRUE(s.brain->leftUp && s.brain->rightUp);
  // From here on one attack a cycle, each with its sound (a press of an arm
  // that is still held changes no intent, so there may be more sounds).
  int presses = 0, sounds = 0;
  for (size_t i = 6; i < c.size(); ++i) {
    presses += c[i].what == "R down" || c[i].what == "L down";
    sounds += c[i].what == "sound";
  }
  EXPECT_GE(presses, 1);
  EXPECT_GE(sounds, presses);
}

TEST(Sparring, TheGameSpeedChangesNoTimingOfTheBrain) {
  std::vector<Change> normal, slow;
  {
    Sparring s;
    s.live();
    s.red->transform().localPosition = {-1, 0, 0};  // behind its mark: it walks too
    normal = s.record(3);
  }
  {
    Sparring s;
    s.live();
    s.red->transform().localPosition = {-1, 0, 0};
    Time::setTimeScale(0.5f);
    slow = s.record(3);
  }
  ASSERT_FALSE(normal.empty());
  EXPECT_EQ(slow, normal);
}

TEST(Sparring, ThePositionLoopWalksBackPastAMarkAndNeverAtTheCentre) {
  struct Case {
    const char* what;
    float x;
    const char* walk;  // "" none
  } cases[] = {{"exactly at the centre", 0, ""},
               {"between the marks", -0.3f, ""},
               {"behind the back mark", -0.6f, "walk right"},
               {"past the far mark", 0.5f, "walk left"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Sparring s;
    s.red->transform().localPosition = {k.x, 0, 0};
    s.live();
    std::vector<Change> c = s.record(0.15);
    // Back at the centre after the first check: no further walk starts, so
    // the first one's end shows.
    s.red->transform().localPosition = {0, 0, 0};
    for (const Change& ch : s.record(1.0)) c.push_back(ch);
    std::vector<Change> walks;
    for (const Change& ch : c)
      if (ch.what.find("walk") != std::string::npos || ch.what.find("stop") != std::string::npos) walks.push_back(ch);
    if (!*k.walk) {
      EXPECT_TRUE(walks.empty());
      continue;
    }
    ASSERT_GE(walks.size(), 2u);
    EXPECT_EQ(walks[0].what, k.walk);
    EXPECT_NEAR(walks[0].at, 0.1, 1.0 / 60 + 1e-9);  // the first check, 0.1 s in
    // Walks overlap while it stays past the mark; the first ends after its 0.5 s.
    EXPECT_NEAR(walks[1].at - walks[0].at, 0.5, 1.0 / 60 + 1e-9);
  }
}

TEST(Sparring, InTheWinnerSceneOnlyTheWinnersPunchesAreHeard) {
  for (int winner : {1, 2}) {
    SCOPED_TRACE(winner);
    Sparring s(false);
    prefkeys::Whowin.write(winner);
    TovController* blue = FrontRig::make("Blue").addComponent<TovController>();
    blue->playerint = 2;
    blue->menubool = true;
    menu_char_control2* b = FrontRig::make("BlueBrain").addComponent<menu_char_control2>();
    AudioSource* blueSource = b->object().addComponent<AudioSource>();
    b->tovplayer2 = blue;
    b->attackMin = b->attackMax = 0.3f;
    b->punchsource = blueSource;
    b->punchsounds = s.brain->punchSounds;
    s.live();
    s.record(2);
    EXPECT_EQ(s.brain->whatplaerwin, winner);
    EXPECT_EQ(b->whatplayerwin, winner);
    EXPECT_EQ(s.source->playCount() > 0, winner == 1);
    EXPECT_EQ(blueSource->playCount() > 0, winner == 2);
    EXPECT_TRUE(blue->attackR2 || blue->attackL2 || b->leftUp);  // Blue attacked with player 2's controls
  }
}

}  // namespace
}  // namespace rr::test
