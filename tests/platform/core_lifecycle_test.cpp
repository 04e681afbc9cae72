// The frame loop: the order of every step in a frame, first-frame steps of
// objects that come alive later, physics steps from accumulated game time,
// scene loads, finding, showing and hiding, copying, parenting, destroying.
#include <cmath>

#include "core_support.h"
#include "platform/log/log.h"

namespace rr::test {
namespace {

using Lines = std::vector<std::string>;

// Compares the whole journal at once, so a missing, extra or misplaced line fails alike. An entry
// reads object, step and frame count: "A:phys@2" is A's physics step in tick 2. The engine's own
// lines come from the hooks, which are handed over both as physics and as frame hooks.
TEST_F(CoreTest, FrameRunsEveryStepInTheFixedOrder) {
  PhaseHooks hooks;
  engine().setPhysics(&hooks);
  engine().setFrameHooks(&hooks);
  Time::setFixedDeltaTime(1.0f / 60);  // one physics step per tick
  // The loader makes A and sets its action in one go. The action is therefore in place by the time
  // A's first-frame step runs, later in the same tick.
  engine().setSceneLoader([this](Engine&, const std::string&) {
    Probe& a = make("A");
    a.act = [](Probe& p, const std::string& s) {
      if (s == "start") {
        // The probe is passed as an argument and not captured: a coroutine copies its parameters
        // into its own frame, while captures stay in the lambda object, a temporary that is gone
        // by the time the sequence resumes in tick 2.
        p.startSequence([](Probe* self) -> Sequence {
          note(self->object().name, "seq-begin");
          co_await nextFrame();
          note(self->object().name, "seq-resumed");
        }(&p));
        p.invoke("ping", 0);
      }
      // Destroying only marks the object here. A still gets its late step in tick 3, and its
      // disable and destroy lines follow that.
      if (s == "frame" && Time::frameCount() == 3) Engine::get().destroy(&p.object());
    };
  });
  engine().loadScene("S");
  EXPECT_TRUE(journal().empty()) << "a load takes effect when the next frame starts";
  for (int i = 0; i < 3; ++i) engine().runFrame(1.0 / 60);  // a tick and a render each
  engine().quit();                                          // the object is gone: nobody left to quit

  EXPECT_EQ(journal(),
            (Lines{// tick 1: the load and its creation steps, input, first-frame steps
                   // (before the physics steps), physics, frame, sequences, late, render
                   "A:create@1", "A:enable@1", "engine:input@1", "A:start@1", "A:seq-begin@1", "A:phys@1",
                   "engine:world@1", "engine:notices@1", "engine:pointer@1", "A:frame@1", "A:late@1", "engine:render@1",
                   // tick 2: the one-frame wait and the delayed call come due after the frame steps
                   "engine:input@2", "A:phys@2", "engine:world@2", "engine:notices@2", "engine:pointer@2", "A:frame@2",
                   "A:seq-resumed@2", "A:ping@2", "A:late@2", "engine:render@2",
                   // tick 3: destroyed in its frame step, removed at the end of the tick,
                   // before the frame is drawn
                   "engine:input@3", "A:phys@3", "engine:world@3", "engine:notices@3", "engine:pointer@3", "A:frame@3",
                   "A:late@3", "A:disable@3", "A:destroy@3", "engine:render@3"}));
  EXPECT_EQ(engine().activeSceneName(), "S");
}

// Components with some of the steps: the frame loop passes over the others.
class FrameOnly : public Component {
 public:
  void onFrame() override { note(object().name, "frame"); }
  static void reflect(Reflect<FrameOnly>&) {}
};
class PhysicsAndLate : public Component {
 public:
  void onPhysicsStep() override { note(object().name, "phys"); }
  void onLateFrame() override { note(object().name, "late"); }
  static void reflect(Reflect<PhysicsAndLate>&) {}
};
class LateHeir : public PhysicsAndLate {  // has its base's steps
 public:
  static void reflect(Reflect<LateHeir>&) {}
};
class Unregistered : public Component {  // the registry cannot tell: every step is tried
 public:
  void onPhysicsStep() override { note(object().name, "phys"); }
};

// The lines are grouped by step, not by object: physics steps first, then frame steps, then late
// steps, and within a group the objects keep their creation order.
TEST_F(CoreTest, EachStepReachesTheComponentsThatHaveItInCreationOrder) {
  EXPECT_TRUE(overridesFrame<FrameOnly>());
  EXPECT_FALSE(overridesPhysicsStep<FrameOnly>());
  EXPECT_FALSE(overridesLateFrame<FrameOnly>());
  // An inherited override counts. LateHeir declares no step itself, yet reports the two of its
  // base and still no frame step.
  EXPECT_TRUE(overridesPhysicsStep<LateHeir>());
  EXPECT_TRUE(overridesLateFrame<LateHeir>());
  EXPECT_FALSE(overridesFrame<LateHeir>());
  registerComponent<FrameOnly>("FrameOnly");
  registerComponent<PhysicsAndLate>("PhysicsAndLate");
  registerComponent<LateHeir>("LateHeir");
  Time::setFixedDeltaTime(1.0f / 60);  // one physics step per tick
  engine().createObject("A").addComponent<PhysicsAndLate>();
  engine().createObject("B").addComponent<FrameOnly>();
  engine().createObject("C").addComponent<Unregistered>();
  engine().createObject("D").addComponent<LateHeir>();
  // E carries a Probe, which has all three steps, so it must turn up in each group, between or
  // after the partial components.
  make("E");
  engine().activatePending();
  // Uses up the first tick, where E's first-frame step would add a line of its own. After the
  // clear, the second tick shows just the recurring steps.
  frames(1);
  journal().clear();
  frames(1);
  // C appears once although each step is tried on it: the steps it does not override write
  // nothing.
  EXPECT_EQ(journal(), (Lines{"A:phys@2", "C:phys@2", "D:phys@2", "E:phys@2", "B:frame@2", "E:frame@2", "A:late@2",
                              "D:late@2", "E:late@2"}));
  // One that comes later joins each of its steps from the next tick on.
  engine().createObject("F").addComponent<PhysicsAndLate>();
  journal().clear();
  frames(1);
  EXPECT_EQ(linesOf("F"), (Lines{"F:phys@3", "F:late@3"}));
}

// What counts is having come alive, not the present state. No frame is run, so the lines carry
// frame 0.
TEST_F(CoreTest, QuitReachesEveryComponentThatCameAliveEvenHiddenOrDisabled) {
  make("Shown");
  // Switched off before anything comes alive. A disabled component on a shown object still gets
  // its creation step, which is enough to be told about quitting.
  make("Disabled").setEnabled(false);
  Probe& hidden = make("Hidden");
  SceneObject& never = engine().createObject("NeverShown");
  // Hidden before the component is added and before pending objects are activated, so the
  // component never comes alive and must leave no quit line.
  never.setActive(false);
  never.addComponent<Probe>();
  engine().activatePending();
  // Has to come after the activation. Hidden earlier, this object would be in the same position as
  // NeverShown and get no quit step.
  hidden.object().setActive(false);
  journal().clear();
  engine().quit();
  EXPECT_EQ(journal(), (Lines{"Shown:quit@0", "Disabled:quit@0", "Hidden:quit@0"}));
}

// An object that comes alive after the scene load gets its first-frame step
// before its first physics step and its first frame step.
struct LateArrival {
  // The test body compares this text to decide whether B exists from the start, and the suite
  // derives the test name from it. Renaming a case means changing both places.
  const char* name;
  // The last argument is null in the case where B is not made beforehand.
  std::function<void(CoreTest&, Probe& a, Probe* b)> act;  // run by A in frame 2
  const char* when;                                        // A's step that acts
  Lines expected;                                          // B's lines up to frame 3
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const LateArrival& c, std::ostream* os) { *os << c.name; }

class FirstFrameStep : public CoreTest, public ::testing::WithParamInterface<LateArrival> {};

// A acts once in frame 2, and B's lines are then compared up to frame 3. The cases differ in how B
// arrives and in which of A's steps brings it in.
TEST_P(FirstFrameStep, RunsBeforeTheFirstPhysicsAndFrameStep) {
  const LateArrival& c = GetParam();
  // Each of the three displayed frames here yields one tick of 1/60 s. After tick 2 game time is
  // 0.0333 s, so three steps of 0.01 s are due in total, two of them in that tick. After tick 3 it
  // is 0.05 s, which brings two more.
  Time::setFixedDeltaTime(0.01f);  // two physics steps in each 0.02 s frame
  Probe& a = make("A");
  // B exists from the start for the cases that show or enable it.
  SceneObject* bObj = nullptr;
  Probe* b = nullptr;
  if (std::string(c.name) == "shown" || std::string(c.name) == "enabled" ||
      std::string(c.name) == "copied in a frame step" || std::string(c.name) == "copied in a physics step") {
    b = &make("B");
    bObj = &b->object();
    // The object stays shown, so B's creation step runs in the activation below and is cleared
    // with the journal. That is why the expected lines of this case begin with the enable step and
    // have no create.
    if (std::string(c.name) == "enabled") b->setEnabled(false);
    else bObj->setActive(false);
  }
  // Physics runs twice in frame 2, so without this flag an action tied to "phys" would happen
  // twice and make two copies.
  bool done = false;
  a.act = [&](Probe& self, const std::string& s) {
    if (!done && Time::frameCount() == 2 && s == c.when) {
      done = true;
      c.act(*this, self, b);
    }
  };
  engine().activatePending();
  journal().clear();
  for (int i = 0; i < 3; ++i) engine().runFrame(0.02);
  Lines got;
  // A copy carries its original's name, so lines of either start with "B:". In the copy cases the
  // original stays hidden and adds none. Lines of frame 1 are dropped, and with three frames "@1"
  // cannot match a later number.
  for (auto& l : journal())
    if (l.rfind("B:", 0) == 0 && l.find("@1") == std::string::npos) got.push_back(l);
  EXPECT_EQ(got, c.expected);
}

// Compare the frame of the creation step. An object built by createObject waits for the start of
// the next tick and gets it in frame 3, while showing an object runs creation and enable steps on
// the spot, in frame 2. After a frame step has acted, the first-frame step waits for tick 3 either
// way.
INSTANTIATE_TEST_SUITE_P(
    Core, FirstFrameStep,
    ::testing::Values(
        LateArrival{"made by code",
                    [](CoreTest&, Probe&, Probe*) { Engine::get().createObject("B").addComponent<Probe>(); },
                    "frame",
                    {"B:create@3", "B:enable@3", "B:start@3", "B:phys@3", "B:phys@3", "B:frame@3", "B:late@3"}},
        LateArrival{"copied in a frame step",
                    [](CoreTest&, Probe&, Probe* b) {
                      SceneObject& copy = Engine::get().instantiate(b->object(), {}, {});
                      // The original is hidden and its copy starts out hidden too. Showing it is
                      // what triggers the creation steps.
                      copy.setActive(true);
                    },
                    "frame",
                    {"B:create@2", "B:enable@2", "B:start@3", "B:phys@3", "B:phys@3", "B:frame@3", "B:late@3"}},
        LateArrival{"copied in a physics step",
                    [](CoreTest&, Probe&, Probe* b) {
                      // Made in the first of frame 2's two physics steps. The copy's first-frame
                      // step fits in before the second one, so it gets a single physics step in
                      // frame 2 and its frame and late steps as well.
                      SceneObject& copy = Engine::get().instantiate(b->object(), {}, {});
                      copy.setActive(true);
                    },
                    "phys",
                    {"B:create@2", "B:enable@2", "B:start@2", "B:phys@2", "B:frame@2", "B:late@2", "B:phys@3",
                     "B:phys@3", "B:frame@3", "B:late@3"}},
        LateArrival{"shown",
                    [](CoreTest&, Probe&, Probe* b) { b->object().setActive(true); },
                    "frame",
                    {"B:create@2", "B:enable@2", "B:start@3", "B:phys@3", "B:phys@3", "B:frame@3", "B:late@3"}},
        LateArrival{"enabled",
                    [](CoreTest&, Probe&, Probe* b) { b->setEnabled(true); },
                    "frame",
                    {"B:enable@2", "B:start@3", "B:phys@3", "B:phys@3", "B:frame@3", "B:late@3"}}),
    [](const auto& info) {
      std::string n = info.param.name;
      // gtest accepts only letters, digits and underscores in a parameter name, so "made by code"
      // becomes "made_by_code". The cast is needed because isalnum is undefined for negative char
      // values.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Hiding and showing the object, then switching the component off and on, are two separate ways to
// come back. Neither may repeat the creation or the first-frame step.
TEST_F(CoreTest, FirstFrameStepRunsOnceAcrossHideAndShow) {
  Probe& a = make("A");
  frames(2);
  a.object().setActive(false);
  frames(1);
  a.object().setActive(true);
  a.setEnabled(false);
  a.setEnabled(true);
  frames(2);
  Lines starts;
  for (auto& l : linesOf("A"))
    if (l.rfind("A:start", 0) == 0 || l.rfind("A:create", 0) == 0) starts.push_back(l);
  EXPECT_EQ(starts, (Lines{"A:create@1", "A:start@1"}));
}

// Counts physics steps per frame, without a physics world.
class StepCounter : public Component {
 public:
  // Physics steps since the last frame step. It is reset there, so it holds the count of the
  // current tick.
  int steps = 0;
  // One entry per tick, not per displayed frame: at 30 displayed frames a second, 30 frames give
  // 60 entries.
  std::vector<int> perFrame;
  std::vector<float> physicsDelta;
  std::vector<float> frameDelta;
  void onPhysicsStep() override {
    ++steps;
    physicsDelta.push_back(Time::deltaTime());
  }
  // Relies on the physics steps of a tick coming before its frame step. In the other order each
  // count would land in the following tick's entry.
  void onFrame() override {
    perFrame.push_back(steps);
    steps = 0;
    frameDelta.push_back(Time::deltaTime());
  }
};

// A second of displayed frames at `fps`: the game ticks 60 times whatever
// the display rate, and physics steps follow the ticks' game time.
struct Schedule {
  const char* name;
  int fps;
  // In seconds of game time. Zero turns physics steps off.
  float fixedStep;
  float timeScale;
  // Displayed frames to run. Each case picks as many as its rate, which makes one real second.
  int frames;
  int steps;       // physics steps in total
  int mostInTick;  // most steps in one tick
  // Real time multiplied by the time scale: one second at scale 2.5 gives 2.5.
  double gameTime;
  double realTime;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const Schedule& c, std::ostream* os) { *os << c.name; }

class PhysicsSchedule : public CoreTest, public ::testing::WithParamInterface<Schedule> {};

// Runs one real second and checks how many physics steps it brought, how they spread over the
// ticks, both clocks, and the delta time seen from inside each kind of step.
TEST_P(PhysicsSchedule, StepsFollowAccumulatedGameTime) {
  const Schedule& c = GetParam();
  StepCounter* k = engine().createObject("K").addComponent<StepCounter>();
  Time::setFixedDeltaTime(c.fixedStep);
  Time::setTimeScale(c.timeScale);
  frames(c.frames, 1.0 / c.fps);
  int total = 0, most = 0;
  for (int n : k->perFrame) {
    total += n;
    most = std::max(most, n);
  }
  // The total is game time divided by the step: 1.0 / 0.02 gives 50, half speed gives 0.5 / 0.02 =
  // 25, and speed 2 with a 0.04 step gives 2.0 / 0.04 = 50.
  EXPECT_EQ(total, c.steps);
  EXPECT_EQ(most, c.mostInTick);
  EXPECT_NEAR(Time::timeAsDouble(), c.gameTime, 1e-9);
  EXPECT_NEAR(Time::realtimeAsDouble(), c.realTime, 1e-9);
  // The same call answers differently by caller: the fixed step inside a physics step, and the
  // scaled tick length inside a frame step, which is 0 when the scale is 0.
  for (float d : k->physicsDelta) EXPECT_FLOAT_EQ(d, c.fixedStep) << "delta time inside a physics step";
  for (float d : k->frameDelta) EXPECT_FLOAT_EQ(d, c.timeScale / 60) << "delta time of a tick";
}

// A tick adds scale / 60 s of game time. With a 0.01 step that is 0.0167 s, so some ticks hold two
// steps. At speed 2.5 it is 0.0417 s, still below the 0.05 step, so no tick holds more than one.
// At 144 displayed frames a second many frames run no tick at all.
INSTANTIATE_TEST_SUITE_P(Core, PhysicsSchedule,
                         ::testing::Values(Schedule{"fps60_step20ms", 60, 0.02f, 1, 60, 50, 1, 1.0, 1.0},
                                           Schedule{"step0_means_none", 60, 0, 1, 60, 0, 0, 1.0, 1.0},
                                           Schedule{"scale0_freezes_game_time", 60, 0.02f, 0, 60, 0, 0, 0.0, 1.0},
                                           Schedule{"scale_half", 60, 0.02f, 0.5f, 60, 25, 1, 0.5, 1.0},
                                           Schedule{"step10ms", 60, 0.01f, 1, 60, 100, 2, 1.0, 1.0},
                                           Schedule{"fps30", 30, 0.02f, 1, 30, 50, 1, 1.0, 1.0},
                                           Schedule{"fps144", 144, 0.02f, 1, 144, 50, 1, 1.0, 1.0},
                                           Schedule{"speed2_step40ms", 60, 0.04f, 2, 60, 50, 1, 2.0, 1.0},
                                           // 0.05f is a hair above 0.05: still one step in every 0.05 s of ticks.
                                           Schedule{"step_rounding_up", 20, 0.05f, 1, 20, 20, 1, 1.0, 1.0},
                                           Schedule{"speed2_5_step50ms", 50, 0.05f, 2.5f, 50, 50, 1, 2.5, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, PhysicsResumesWithoutABurstAfterTheStepWasZero) {
  StepCounter* k = engine().createObject("K").addComponent<StepCounter>();
  Time::setFixedDeltaTime(0);
  frames(120);
  Time::setFixedDeltaTime(0.02f);
  frames(3);
  // Fixes one entry per frame, which makes entries 120 to 122 the three ticks after the change and
  // keeps the indexing below in range.
  ASSERT_EQ(k->perFrame.size(), 123u);
  EXPECT_LE(k->perFrame[120] + k->perFrame[121] + k->perFrame[122], 3);
}

// The cap applies to game time alone: 1/3 s is 20 ticks of 1/60 s, while the real-time clock still
// advances by the full two seconds.
TEST_F(CoreTest, ALongDisplayedFrameRunsAtMostAThirdOfASecondOfTicks) {
  engine().runFrame(2.0);
  EXPECT_NEAR(Time::timeAsDouble(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::realtimeAsDouble(), 2.0, 1e-9);
}

// ---- scenes --------------------------------------------------------------

class SceneLoads : public CoreTest {
 protected:
  // Leaves scene One active with a persistent Keep and an ordinary Old, both past their
  // first-frame step, and an empty journal. Tests built on it therefore begin with frame 2.
  void SetUp() override {
    CoreTest::SetUp();
    engine().setBuildOrder({"One", "Two"});
    engine().setSceneLoader([this](Engine&, const std::string& name) {
      ++loads;
      if (name == "One") {
        make("Keep");
        make("Old");
      } else {
        make("New");
      }
    });
    // Loads at once, without waiting for a frame, so that Keep can already be found on the next
    // line.
    engine().loadSceneNow("One");
    engine().dontDestroyOnLoad(engine().find("Keep"));
    frames(1);
    journal().clear();
  }
  // Counts loader calls. It stands at 1 when a test body begins.
  int loads = 0;
};

TEST_F(SceneLoads, ByNameOrBuildPositionReplaceTheSceneAtTheNextFrameButKeepPersistentObjects) {
  for (int byIndex = 0; byIndex < 2; ++byIndex) {
    SCOPED_TRACE(byIndex ? "by build position" : "by name");
    // Sets the fixture up again so that each pass starts from scene One with the same frame
    // numbers; the expected lines say @2 in both. gtest also calls SetUp and TearDown around the
    // whole body, so the pair has to cope with repeated calls.
    SetUp();
    if (byIndex) engine().loadScene(1);
    else engine().loadScene("Two");
    EXPECT_TRUE(engine().loadPending());
    EXPECT_EQ(engine().activeSceneName(), "One") << "nothing changes before the next frame";
    EXPECT_NE(engine().find("Old"), nullptr);
    frames(1);
    EXPECT_EQ(engine().activeSceneName(), "Two");
    EXPECT_EQ(engine().find("Old"), nullptr);
    ASSERT_NE(engine().find("New"), nullptr);
    ASSERT_NE(engine().find("Keep"), nullptr);
    EXPECT_EQ(linesOf("Old"), (Lines{"Old:disable@2", "Old:destroy@2"}));
    EXPECT_EQ(linesOf("Keep"), (Lines{"Keep:phys@2", "Keep:frame@2", "Keep:late@2"}))
        << "a kept object's creation and first-frame steps do not run again";
    // An object of the new scene goes through its whole first tick in the frame in which the load
    // takes effect.
    EXPECT_EQ(linesOf("New"),
              (Lines{"New:create@2", "New:enable@2", "New:start@2", "New:phys@2", "New:frame@2", "New:late@2"}));
    TearDown();
  }
}

TEST_F(SceneLoads, ARequestMadeInAFrameStepLetsThatFrameFinishInTheOldScene) {
  engine().find("Old")->getComponent<Probe>()->act = [](Probe&, const std::string& s) {
    if (s == "frame" && Time::frameCount() == 2) Engine::get().loadScene("Two");
  };
  frames(2);
  // Old finishes tick 2 with its late step and is removed in tick 3 without another physics or
  // frame step there.
  EXPECT_EQ(linesOf("Old"), (Lines{"Old:phys@2", "Old:frame@2", "Old:late@2", "Old:disable@3", "Old:destroy@3"}));
  // One call from the setup and one for the request.
  EXPECT_EQ(loads, 2);
}

TEST_F(SceneLoads, ANameOrPositionOutsideTheBuildOrderIsLoggedAndChangesNothing) {
  std::vector<std::string> errors;
  // Keeps the previous sink for putting back. The new one writes to a local vector by reference,
  // so it must not stay installed beyond this test.
  auto old = log::setSink([&](log::Level l, std::string_view s) {
    if (l == log::Level::Error) errors.emplace_back(s);
  });
  // Two scenes are listed, so positions 0 and 1 are valid and 2 is the first one past the end.
  engine().loadScene(2);
  engine().loadScene(-1);
  engine().loadScene("mainmenu");
  EXPECT_FALSE(engine().loadPending());
  EXPECT_EQ(errors.size(), 3u);
  frames(1);
  EXPECT_EQ(engine().activeSceneName(), "One");
  // A scene the run was started in may be loaded again by name.
  engine().loadSceneNow("Three");
  engine().loadScene("Three");
  EXPECT_TRUE(engine().loadPending());
  log::setSink(old);
  // Still the three errors from above: asking for the active scene "Three", which is not in the
  // build order, logged none.
  EXPECT_EQ(errors.size(), 3u);
}

// ---- finding ---------------------------------------------------------------

TEST_F(CoreTest, FindSeesShownObjectsAndFindByPathHiddenOnesToo) {
  make("A");
  Probe& b = make("B");
  make("C", &b.object().transform());
  Probe& d = make("D");
  d.setEnabled(false);
  // Takes C out of sight as well, since a child under a hidden parent is not shown.
  b.object().setActive(false);
  engine().activatePending();

  EXPECT_EQ(engine().find("A"), engine().roots()[0]);
  EXPECT_EQ(engine().find("B"), nullptr) << "hidden";
  EXPECT_EQ(engine().find("C"), nullptr) << "under a hidden parent";
  EXPECT_EQ(engine().find("Nobody"), nullptr);
  ASSERT_NE(engine().findByPath("B/C"), nullptr);
  EXPECT_EQ(engine().findByPath("/B/C"), engine().findByPath("B/C"));
  EXPECT_EQ(engine().findByPath("B/Nobody"), nullptr);

  EXPECT_EQ(engine().findComponent<Probe>(), engine().find("A")->getComponent<Probe>());
  // Joins the names in result order, so one string comparison checks both which components were
  // found and that they come in creation order.
  auto names = [](const std::vector<Probe*>& v) {
    std::string s;
    for (auto* p : v) s += p->object().name;
    return s;
  };
  EXPECT_EQ(names(engine().findComponents<Probe>()), "AD") << "disabled components count, hidden objects not";
  EXPECT_EQ(names(engine().findComponents<Probe>(true)), "ABCD");
  EXPECT_EQ(engine().findComponent<StepCounter>(), nullptr);

  engine().destroy(engine().find("A"));
  EXPECT_NE(engine().find("A"), nullptr) << "still there until the end of the frame";
  frames(1);
  EXPECT_EQ(engine().find("A"), nullptr);
  // B and C still exist but are hidden, which leaves D, whose component is merely disabled.
  EXPECT_EQ(names(engine().findComponents<Probe>()), "D");
}

// find() keeps its answers between changes: each change below must move
// the answer, so a kept answer that outlived one would show here.
TEST_F(CoreTest, FindLooksAgainAfterARenameAShowOrHideACopyOrARemoval) {
  Probe& first = make("First");
  Probe& second = make("Second");
  Probe& holder = make("Holder");
  engine().activatePending();
  SceneObject* a = &first.object();
  SceneObject* b = &second.object();

  // Asked before any object has the name, so that a remembered "nothing found" would also be
  // caught when the rename follows.
  EXPECT_EQ(engine().find("Fighter"), nullptr);
  b->name = "Fighter";
  EXPECT_EQ(engine().find("Fighter"), b) << "renamed to the name";
  a->name = "Fighter";
  EXPECT_EQ(engine().find("Fighter"), a) << "an earlier object renamed to it comes first";
  a->setActive(false);
  EXPECT_EQ(engine().find("Fighter"), b) << "hidden";
  a->setActive(true);
  EXPECT_EQ(engine().find("Fighter"), a) << "shown again";
  holder.object().setActive(false);
  a->transform().setParent(&holder.object().transform());
  EXPECT_EQ(engine().find("Fighter"), b) << "moved under a hidden parent";
  a->transform().setParent(nullptr);
  // Creation order decides, not when an object last became a root: the first object wins again
  // although it left the roots and came back after the second.
  EXPECT_EQ(engine().find("Fighter"), a) << "taken out again";
  a->name = "Retired";
  EXPECT_EQ(engine().find("Fighter"), b) << "renamed away";
  engine().destroy(b);
  frames(1);
  EXPECT_EQ(engine().find("Fighter"), nullptr) << "removed";
  // The copy starts out with the name "Retired" too. Renaming it must give "Fighter" a new answer
  // and leave the one for "Retired" with the original.
  SceneObject& copy = engine().instantiate(*a, {}, Quat::identity());
  copy.name = "Fighter";
  EXPECT_EQ(engine().find("Fighter"), &copy) << "a renamed copy";
  EXPECT_EQ(engine().find("Retired"), a) << "each name keeps its own answer";
}

// ---- show / hide -------------------------------------------------------------

TEST_F(CoreTest, ShowingAndHidingRunEnabledAndDisabledStepsThroughTheTree) {
  Probe& p = make("P");
  Probe& c = make("C", &p.object().transform());
  engine().activatePending();
  journal().clear();
  struct Step {
    const char* what;
    std::function<void()> act;
    Lines expected;
  };
  // The rows form one sequence, each starting from the state the previous one left, so they cannot
  // be reordered or removed singly. A step is expected only where a component's effective state
  // changes: hiding a hidden parent writes nothing, and a child hidden on its own is skipped when
  // its parent goes or returns.
  std::vector<Step> steps = {
      {"hide parent", [&] { p.object().setActive(false); }, {"P:disable@0", "C:disable@0"}},
      {"hide hidden parent again", [&] { p.object().setActive(false); }, {}},
      {"show parent", [&] { p.object().setActive(true); }, {"P:enable@0", "C:enable@0"}},
      {"hide child", [&] { c.object().setActive(false); }, {"C:disable@0"}},
      {"hide parent over hidden child", [&] { p.object().setActive(false); }, {"P:disable@0"}},
      {"show parent, child stays hidden", [&] { p.object().setActive(true); }, {"P:enable@0"}},
      {"show child", [&] { c.object().setActive(true); }, {"C:enable@0"}},
      {"disable component", [&] { p.setEnabled(false); }, {"P:disable@0"}},
      {"hide with component disabled", [&] { p.object().setActive(false); }, {"C:disable@0"}},
      {"show with component disabled", [&] { p.object().setActive(true); }, {"C:enable@0"}},
      {"enable component", [&] { p.setEnabled(true); }, {"P:enable@0"}},
  };
  for (auto& s : steps) {
    journal().clear();
    s.act();
    EXPECT_EQ(journal(), s.expected) << s.what;
  }
  EXPECT_TRUE(p.isActiveAndEnabled());
  c.object().setActive(false);
  // The component itself is still enabled; its hidden object alone makes the answer false.
  EXPECT_FALSE(c.isActiveAndEnabled());
}

TEST_F(CoreTest, HiddenObjectsAndDisabledComponentsGetNoFrameSteps) {
  Probe& shown = make("Shown");
  Probe& hidden = make("Hidden");
  Probe& off = make("Off");
  engine().activatePending();
  hidden.object().setActive(false);
  off.setEnabled(false);
  // Hiding and disabling write lines of their own, which must go before checking that the frames
  // add none.
  journal().clear();
  frames(2);
  EXPECT_TRUE(linesOf("Hidden").empty());
  EXPECT_TRUE(linesOf("Off").empty());
  // There is no physics line in tick 1: the step in force is longer than one tick, so the first
  // one falls due in tick 2.
  EXPECT_EQ(linesOf("Shown"),
            (Lines{"Shown:start@1", "Shown:frame@1", "Shown:late@1", "Shown:phys@2", "Shown:frame@2", "Shown:late@2"}));
  (void)shown;
}

// ---- copies and parents --------------------------------------------------------

TEST_F(CoreTest, ACopyIsPlacedAtThePoseUnderTheParentWithItsValuesAndInnerReferences) {
  Probe& out = make("Out");
  Probe& tpl = make("Template");
  Probe& inner = make("Inner", &tpl.object().transform());
  Probe& holder = make("Holder");
  holder.object().transform().localPosition = {10, 0, 0};
  // The holder is both moved and turned, so a pose wrongly taken as local to the parent would give
  // a different world position.
  holder.object().transform().localRotation = Quat::euler(0, 90, 0);
  inner.object().transform().localPosition = {0, 1, 0};
  tpl.count = 5;
  tpl.target = &inner.object();  // inside the copied tree: follows the copy
  tpl.other = &out.object();     // outside: stays
  tpl.peer = &inner;             // a component inside the tree
  inner.peer = &out;             // a component outside
  // Switches physics off, so no physics lines mix with the expected ones.
  Time::setFixedDeltaTime(0);
  engine().activatePending();
  // Lets the originals use up their first-frame steps, so the single start line in frame 2 can
  // only be the copy's.
  frames(1);
  journal().clear();

  Vec3 pos{1, 2, 3};
  Quat rot = Quat::euler(0, 45, 0);
  SceneObject& copy = engine().instantiate(tpl.object(), pos, rot, &holder.object().transform());
  EXPECT_EQ(journal(), (Lines{"Template:create@1", "Template:enable@1", "Inner:create@1", "Inner:enable@1"}))
      << "creation steps run at once";
  EXPECT_EQ(copy.transform().parent(), &holder.object().transform());
  // The pose given to instantiate is a world pose: the copy sits at (1, 2, 3) although its parent
  // stands at (10, 0, 0).
  EXPECT_EQ(copy.transform().position(), pos);
  EXPECT_LT(angle(copy.transform().rotation(), rot), 0.01f);
  Probe* cp = copy.getComponent<Probe>();
  ASSERT_NE(cp, &tpl);
  EXPECT_EQ(cp->count, 5);
  SceneObject* copyInner = &copy.transform().children().at(0)->object();
  EXPECT_EQ(cp->target, copyInner);
  EXPECT_EQ(cp->other, &out.object());
  EXPECT_EQ(cp->peer, copyInner->getComponent<Probe>());
  EXPECT_EQ(copyInner->getComponent<Probe>()->peer, &out);
  // A turn about y leaves the offset (0, 1, 0) as it is, so the inner copy is expected at (1, 3,
  // 3).
  EXPECT_EQ(copyInner->transform().position(), pos + rot * Vec3(0, 1, 0));
  EXPECT_EQ(tpl.target, &inner.object()) << "the original is untouched";

  journal().clear();
  frames(1);
  EXPECT_EQ(linesOf("Template"),
            (Lines{"Template:start@2", "Template:frame@2", "Template:frame@2", "Template:late@2", "Template:late@2"}))
      << "the copy's first-frame step comes before its first frame step (the original has none left)";
}

// The copy becomes a child of the very tree being copied. It must not pick itself up on the way:
// the original ends with Child and the copy, the copy with its own Child alone.
TEST_F(CoreTest, ACopyPlacedInsideItsOriginalCopiesTheTreeOnce) {
  Probe& tpl = make("T");
  make("Child", &tpl.object().transform());
  engine().activatePending();
  SceneObject& copy = engine().instantiate(tpl.object(), {}, {}, &tpl.object().transform());
  EXPECT_EQ(tpl.object().transform().children().size(), 2u);
  EXPECT_EQ(copy.transform().children().size(), 1u);
}

TEST_F(CoreTest, ACopyOfAHiddenObjectStaysHiddenUntilShown) {
  Probe& tpl = make("T");
  engine().activatePending();
  tpl.object().setActive(false);
  journal().clear();
  SceneObject& copy = engine().instantiate(tpl.object(), {}, {});
  EXPECT_TRUE(journal().empty());
  copy.setActive(true);
  // The original had its creation step before it was hidden, yet the copy gets one of its own when
  // first shown.
  EXPECT_EQ(journal(), (Lines{"T:create@0", "T:enable@0"}));
}

TEST_F(CoreTest, ParentingKeepsTheWorldPoseOrTheLocalOneAndFollowsTheParentsVisibility) {
  Probe& parent = make("Parent");
  Probe& child = make("Child");
  engine().activatePending();
  Transform& pt = parent.object().transform();
  Transform& ct = child.object().transform();
  pt.localPosition = {5, 0, 0};
  pt.localRotation = Quat::euler(0, 90, 0);
  ct.localPosition = {1, 0, 0};

  ct.setParent(&pt, /*keepWorld=*/true);
  // Staying in place means a new local position: from (5, 0, 0), under a quarter turn about y, the
  // child's offset of (-4, 0, 0) becomes (0, 0, -4) locally.
  EXPECT_EQ(ct.position(), (Vec3{1, 0, 0}));
  EXPECT_EQ(engine().findByPath("Parent/Child"), &child.object());
  ct.setParent(nullptr, true);
  EXPECT_EQ(ct.position(), (Vec3{1, 0, 0}));
  ct.setParent(&pt, /*keepWorld=*/false);
  EXPECT_EQ(ct.localPosition, (Vec3{1, 0, 0}));
  EXPECT_EQ(ct.position(), (Vec3{5, 0, -1})) << "local +x under a parent turned 90 degrees about y";

  // Detached before the parent is hidden, so the child is still shown and the later move under the
  // hidden parent is what disables it.
  ct.setParent(nullptr);
  parent.object().setActive(false);
  journal().clear();
  ct.setParent(&pt);
  EXPECT_EQ(journal(), (Lines{"Child:disable@0"})) << "moved under a hidden parent";
  ct.setParent(nullptr);
  EXPECT_EQ(journal(), (Lines{"Child:disable@0", "Child:enable@0"}));
}

// ---- destroy ---------------------------------------------------------------------

struct DestroyCase {
  const char* name;
  // Counted in game time, so the time scale stretches it. A negative value acts like zero.
  float delay;
  float timeScale;
  int removedInFrame;
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.name; }

class DestroyTiming : public CoreTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTiming, RemovalHappensAtTheEndOfTheFrameWhenTheDelayHasPassed) {
  const DestroyCase& c = GetParam();
  Probe& a = make("A");
  engine().activatePending();
  // The ids are read while the objects exist. After the removal the references are dead, and a
  // lookup by id is the way to ask whether something is still there.
  uint64_t id = a.id();
  uint64_t objId = a.object().id();
  Time::setTimeScale(c.timeScale);
  engine().destroy(&a.object(), c.delay);
  int removedAt = -1;
  // The bound ends the loop if the removal never comes; removedAt then stays -1 and the comparison
  // fails.
  for (int f = 1; f <= 120 && removedAt < 0; ++f) {
    frames(1);
    if (!engine().componentById(id)) removedAt = f;
  }
  EXPECT_EQ(removedAt, c.removedInFrame);
  EXPECT_EQ(engine().objectById(objId), nullptr);
  auto lines = linesOf("A");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "A:disable@" + std::to_string(c.removedInFrame));
  EXPECT_EQ(lines.back(), "A:destroy@" + std::to_string(c.removedInFrame));
}

// Half a second is 30 ticks of 1/60 s. At half speed a tick brings only 1/120 s of game time, so
// the same delay takes 60.
INSTANTIATE_TEST_SUITE_P(Core, DestroyTiming,
                         ::testing::Values(DestroyCase{"now", 0, 1, 1}, DestroyCase{"after_half_a_second", 0.5f, 1, 30},
                                           DestroyCase{"after_half_a_second_at_half_speed", 0.5f, 0.5f, 60},
                                           DestroyCase{"negative_delay_is_now", -3, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreTest, DestroyingAParentTakesTheChildrenAlongEvenWhenTheyHadALaterRemoval) {
  Probe& p = make("P");
  Probe& c = make("C", &p.object().transform());
  engine().activatePending();
  uint64_t childId = c.id();
  // One second is 60 ticks, well within the 91 frames run below, so this request does come due
  // after its object has gone.
  engine().destroy(&c.object(), 1.0f);  // later than its parent
  engine().destroy(&p.object());
  engine().destroy(&p.object());  // twice is once
  engine().destroyComponent(&c);  // and a component of the doomed tree
  frames(1);
  EXPECT_EQ(engine().componentById(childId), nullptr);
  EXPECT_TRUE(engine().roots().empty());
  frames(90);  // the child's own removal time passes with nothing left to remove
  // The last line is still from frame 1, so the outdated request caused no second destroy step.
  EXPECT_EQ(linesOf("C").back(), "C:destroy@1");
}

TEST_F(CoreTest, DestroyingAComponentRemovesOnlyItAtTheEndOfTheFrame) {
  Probe& a = make("A");
  StepCounter* other = a.object().addComponent<StepCounter>();
  engine().activatePending();
  engine().destroyComponent(&a);
  engine().destroyComponent(&a);
  EXPECT_EQ(a.object().components().size(), 2u);
  // Taken before the frame runs, because the component goes away in it and a.object() could not be
  // called afterwards.
  SceneObject& obj = a.object();
  frames(1);
  ASSERT_EQ(obj.components().size(), 1u);
  EXPECT_EQ(obj.components()[0].get(), other);
  EXPECT_EQ(linesOf("A").back(), "A:destroy@1");
}

}  // namespace
}  // namespace rr::test
