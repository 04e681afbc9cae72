// Timed sequences (coroutines) and delayed calls by name.
#include <stdexcept>

#include "core_support.h"
#include "platform/log/log.h"

namespace rr::test {
namespace {

using Lines = std::vector<std::string>;

// A sequence that writes "who:<label><n>@frame" at each step and waits `w` between.
Sequence steps(std::string who, WaitAwaiter w, int count) {
  // Writes one line before each wait and "end" after the last: count 2 gives s0, s1, end. With
  // count 0 no wait is reached, so the whole body runs in one go.
  for (int i = 0; i < count; ++i) {
    note(who, "s" + std::to_string(i));
    co_await w;
  }
  note(who, "end");
}

// Gives each test two live probes at frame 0 with an empty journal. Their create and enable steps
// are already past, but start is still to come, so it shows up in frame 1.
class Sequences : public CoreTest {
 protected:
  void SetUp() override {
    // The base step resets the engine, so it has to run before the probes are made.
    CoreTest::SetUp();
    a = &make("A");
    b = &make("B");
    // Probes from make() are still pending. Activating them here puts their create and enable
    // lines in the journal now, where the clear below removes them.
    engine().activatePending();
    // The exact journals below list no "phys" lines, which goes with a fixed step of 0.
    Time::setFixedDeltaTime(0);
    journal().clear();
  }
  Probe* a = nullptr;
  Probe* b = nullptr;
  // The journal without B's own steps (B only carries sequences here).
  static Lines exceptB() {
    // The prefix includes the colon, so lines of sequences named "Bs" or "B-seq" are kept.
    Lines out;
    for (auto& l : journal())
      if (l.rfind("B:", 0) != 0) out.push_back(l);
    return out;
  }
};

TEST_F(Sequences, StartingRunsAtOnceUpToTheFirstWait) {
  a->startSequence(steps("Q", seconds(1), 2));
  EXPECT_EQ(journal(), (Lines{"Q:s0@0"}));
  EXPECT_EQ(engine().runningSequences(), 1u);
  // With count 0 the sequence has finished by the time startSequence returns, so this handle
  // refers to nothing that still runs.
  SequenceHandle none = a->startSequence(steps("Q", seconds(1), 0));
  EXPECT_EQ(journal(), (Lines{"Q:s0@0", "Q:end@0"})) << "one without a wait ends at once";
  EXPECT_EQ(engine().runningSequences(), 1u);
  a->stopSequence(none);  // stopping a finished one is harmless
  a->stopSequence({});
  EXPECT_EQ(engine().runningSequences(), 1u);
}

struct WaitCase {
  const char* name;
  WaitAwaiter wait;
  float timeScale;
  int resumedInFrame;  // -1: not within 120 frames
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class SequenceWaits : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SequenceWaits, ResumeWhenTheirTimeHasCome) {
  const WaitCase& c = GetParam();
  Time::setTimeScale(c.timeScale);
  a->startSequence(steps("Q", c.wait, 1));
  // 120 frames of 1/60 s are two real seconds, enough for the slowest case that resumes, at frame
  // 60.
  frames(120);
  Lines expected{"Q:s0@0"};
  // For -1 just the s0 line is expected, so a resume in any of the 120 frames fails the test.
  if (c.resumedInFrame > 0) expected.push_back("Q:end@" + std::to_string(c.resumedInFrame));
  EXPECT_EQ(linesOf("Q"), expected);
}

// Frame numbers follow from 1/60 s times the scale: at 0.5 a frame adds 1/120 s of game time, so
// 0.5 s takes 60 frames; at 2 it adds 1/30 s and takes 15.
INSTANTIATE_TEST_SUITE_P(Core, SequenceWaits,
                         ::testing::Values(WaitCase{"game_seconds", seconds(0.5f), 1, 30},
                                           WaitCase{"game_seconds_stretched_at_half_speed", seconds(0.5f), 0.5f, 60},
                                           WaitCase{"game_seconds_quickened_at_double_speed", seconds(0.5f), 2, 15},
                                           WaitCase{"game_seconds_frozen_at_scale_0", seconds(0.5f), 0, -1},
                                           WaitCase{"real_seconds", realSeconds(0.5f), 1, 30},
                                           WaitCase{"real_seconds_go_on_at_scale_0", realSeconds(0.5f), 0, 30},
                                           WaitCase{"real_seconds_ignore_speed", realSeconds(0.5f), 2, 30},
                                           WaitCase{"zero_seconds_is_the_next_frame", seconds(0), 1, 1},
                                           WaitCase{"one_frame", nextFrame(), 1, 1},
                                           WaitCase{"one_frame_at_scale_0", nextFrame(), 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sequences, OneFrameWaitsStepOncePerFrameAfterTheFrameSteps) {
  // The sequence writes under the probe's own name, so its lines and the probe's steps come out of
  // linesOf("A") in their true order.
  a->act = [](Probe& p, const std::string& s) {
    if (s == "frame" && Time::frameCount() == 2) p.startSequence(steps("A", nextFrame(), 3));
  };
  frames(6);
  Lines got;
  for (auto& l : linesOf("A"))
    if (l.find("late") == std::string::npos && l.find("start") == std::string::npos) got.push_back(l);
  // Begun in the frame step of frame 2, the wait does not end in that same frame: s1 comes in
  // frame 3, after A's frame step.
  EXPECT_EQ(got, (Lines{"A:frame@1", "A:frame@2", "A:s0@2", "A:frame@3", "A:s1@3", "A:frame@4", "A:s2@4", "A:frame@5",
                        "A:end@5", "A:frame@6"}));
}

TEST_F(Sequences, AOneFrameWaitBegunInACreationStepOfALoadEndsInThatFrame) {
  // make() leaves C pending, so act is in place before C's create step runs.
  engine().setSceneLoader([this](Engine&, const std::string&) {
    make("C").act = [](Probe& p, const std::string& s) {
      if (s == "create") p.startSequence(steps("C", nextFrame(), 1));
    };
  });
  frames(2);
  engine().loadScene("S");
  frames(2);
  // The load is applied in frame 3, the next one run. Unlike a wait begun in a frame step, this
  // one ends in the frame it began in, between C's frame and late steps.
  EXPECT_EQ(linesOf("C"), (Lines{"C:create@3", "C:s0@3", "C:enable@3", "C:start@3", "C:frame@3", "C:end@3", "C:late@3",
                                 "C:frame@4", "C:late@4"}));
}

TEST_F(Sequences, AHandleStopsOneAndStopAllStopsOnlyThatComponentsOwn) {
  SequenceHandle h1 = a->startSequence(steps("A1", nextFrame(), 5));
  a->startSequence(steps("A2", nextFrame(), 5));
  b->startSequence(steps("Bs", nextFrame(), 5));
  // A started sequence has a handle unequal to the empty one; a refused start returns the empty
  // one.
  EXPECT_NE(h1, SequenceHandle{});
  frames(1);
  a->stopSequence(h1);
  frames(1);
  EXPECT_EQ(linesOf("A1"), (Lines{"A1:s0@0", "A1:s1@1"}));
  EXPECT_EQ(linesOf("A2").back(), "A2:s2@2");
  a->stopAllSequences();
  frames(1);
  EXPECT_EQ(linesOf("A2").back(), "A2:s2@2");
  EXPECT_EQ(linesOf("Bs").back(), "Bs:s3@3");
  EXPECT_EQ(engine().runningSequences(), 1u);
}

// `self` is filled in when startSequence returns, which is after the first part of this body has
// run. It may therefore be read only after the first wait.
Sequence stopsItself(Component* c, SequenceHandle* self, bool all) {
  note("S", "a");
  co_await nextFrame();
  note("S", "b");
  if (all) c->stopAllSequences();
  else c->stopSequence(*self);
  note("S", "runs on to the next wait");
  co_await nextFrame();
  note("S", "never");
}

TEST_F(Sequences, ASequenceThatStopsItselfRunsOnToItsNextWaitAndEndsThere) {
  for (bool all : {false, true}) {
    SCOPED_TRACE(all ? "stop all" : "stop by handle");
    journal().clear();
    // The sequence keeps the address of h, so h must stay in scope until the sequence has ended.
    SequenceHandle h;
    h = a->startSequence(stopsItself(a, &h, all));
    frames(3);
    // Three frames have passed since the start. In the first round that puts "a" at frame 0 and
    // "b" at frame 1, in the second at 3 and 4.
    EXPECT_EQ(linesOf("S"),
              (Lines{"S:a@" + std::to_string(Time::frameCount() - 3), "S:b@" + std::to_string(Time::frameCount() - 2),
                     "S:runs on to the next wait@" + std::to_string(Time::frameCount() - 2)}));
    EXPECT_EQ(engine().runningSequences(), 0u);
  }
}

Sequence inner(std::string who) {
  note(who, "inner-begins");
  co_await nextFrame();
  note(who, "inner-resumes");
}

Sequence outer(Component* c) {
  note("O", "outer-begins");
  c->startSequence(inner("O"));
  note("O", "outer-after-start");
  co_await nextFrame();
  note("O", "outer-resumes");
}

TEST_F(Sequences, ASequenceStartedInsideAnotherRunsToItsFirstWaitBeforeTheStarterGoesOn) {
  a->startSequence(outer(a));
  frames(1);
  // The inner sequence reaches its wait first, yet the outer one resumes first: both are due in
  // frame 1 and go in the order they were started.
  EXPECT_EQ(exceptB(), (Lines{"O:outer-begins@0", "O:inner-begins@0", "O:outer-after-start@0", "A:start@1", "A:frame@1",
                              "O:outer-resumes@1", "O:inner-resumes@1", "A:late@1"}));
}

// B, started by A while A runs, stops A: A is on the stack, so it runs on to
// its next wait and ends there. A stopping a waiting sequence ends it at once.
Sequence victim(Component* c, SequenceHandle* self, SequenceHandle* b) {
  note("V", "v1");
  co_await nextFrame();
  note("V", "v2");
  *b = c->startSequence([](Component* cc, SequenceHandle* v) -> Sequence {
    // The lambda takes its values as parameters, not captures. Parameters are copied into the
    // coroutine's own frame, while captures would go away with the temporary lambda before the
    // resume.
    note("K", "k1-stops-victim");
    cc->stopSequence(*v);
    note("K", "k2");
    co_await nextFrame();
    note("K", "k3");
  }(c, self));
  note("V", "v3-runs-on");
  co_await nextFrame();
  note("V", "v4-never");
}

TEST_F(Sequences, StoppingASequenceThatIsMidRunLetsItRunToItsNextWait) {
  SequenceHandle v, k;
  v = a->startSequence(victim(a, &v, &k));
  frames(3);
  // K goes on to k3 in frame 2, although V, which started it, has ended by then.
  EXPECT_EQ(exceptB(),
            (Lines{"V:v1@0", "A:start@1", "A:frame@1", "V:v2@1", "K:k1-stops-victim@1", "K:k2@1", "V:v3-runs-on@1",
                   "A:late@1", "A:frame@2", "K:k3@2", "A:late@2", "A:frame@3", "A:late@3"}));
}

TEST_F(Sequences, OneSequenceStoppingAWaitingOneEndsItBeforeItResumes) {
  SequenceHandle target = b->startSequence(steps("T", nextFrame(), 5));
  // The stopper was started second, so in frame 1 the target still writes s1 before it is stopped.
  // The stop goes through A although B owns the target.
  a->startSequence([](Component* c, SequenceHandle t) -> Sequence {
    co_await nextFrame();
    c->stopSequence(t);
  }(a, target));
  frames(3);
  EXPECT_EQ(linesOf("T"), (Lines{"T:s0@0", "T:s1@1"}));
}

TEST_F(Sequences, HidingOrDestroyingEndsTheSequencesDisablingDoesNot) {
  a->startSequence(steps("A-seq", nextFrame(), 10));
  b->startSequence(steps("B-seq", nextFrame(), 10));
  Probe& c = make("C");
  engine().activatePending();
  c.startSequence(steps("C-seq", nextFrame(), 10));
  frames(1);
  // Four frames run in all. A's sequence reaches s4 although A is disabled from here on.
  a->setEnabled(false);
  b->object().setActive(false);
  engine().destroy(&c.object());
  frames(2);
  // Showing B again does not bring its sequence back: its last line stays s1@1.
  b->object().setActive(true);
  frames(1);
  EXPECT_EQ(linesOf("A-seq").back(), "A-seq:s4@4");
  EXPECT_EQ(linesOf("B-seq").back(), "B-seq:s1@1");
  EXPECT_EQ(linesOf("C-seq").back(), "C-seq:s2@2") << "destroyed at the end of frame 2, after its step";
}

TEST_F(Sequences, NothingStartedOnAHiddenOrDepartingObjectOutlivesIt) {
  std::vector<std::string> warnings;
  // The sink refers to the local `warnings`, so the old one must be put back before this test
  // returns.
  auto old = log::setSink([&](log::Level l, std::string_view s) {
    if (l == log::Level::Warning) warnings.emplace_back(s);
  });
  b->object().setActive(false);
  // Hiding B writes its disable step; clearing that lets the check below prove that the refused
  // start wrote nothing.
  journal().clear();
  EXPECT_EQ(b->startSequence(steps("Hidden", nextFrame(), 3)), SequenceHandle{});
  EXPECT_TRUE(journal().empty()) << "not even its first step";
  b->object().setActive(true);
  // Steps that run while the object goes away start nothing that stays.
  a->act = [](Probe& p, const std::string& s) {
    if (s == "disable" || s == "destroy") {
      p.startSequence(steps("Late", nextFrame(), 3));
      p.invoke("ping", 0);
    }
  };
  engine().destroy(&a->object());
  frames(3);
  log::setSink(old);
  EXPECT_TRUE(linesOf("Hidden").empty());
  EXPECT_EQ(linesOf("Late"), (Lines{"Late:s0@1"})) << "begun in the disable step, ended by the removal";
  for (auto& l : journal()) EXPECT_EQ(l.find("ping"), std::string::npos) << l;
  EXPECT_EQ(engine().runningSequences(), 0u);
  EXPECT_EQ(warnings.size(), 3u) << "the hidden start, and the start and the call in the destroy step";
}

Sequence throwsAfterAFrame() {
  co_await nextFrame();
  throw std::runtime_error("sequence failed");
}

TEST_F(Sequences, AnErrorInsideASequenceReachesTheFrameLoopAndEndsIt) {
  a->startSequence(throwsAfterAFrame());
  EXPECT_THROW(frames(1), std::runtime_error);
  EXPECT_EQ(engine().runningSequences(), 0u);
  // The first part runs inside startSequence, so the error comes out of that call and not out of a
  // later frame.
  EXPECT_THROW(a->startSequence([]() -> Sequence {
    throw std::logic_error("at once");
    // This line is not reached, but it makes the lambda a coroutine. Without it the throw would
    // happen while the argument is built, before startSequence is entered.
    co_return;
  }()),
               std::logic_error);
  EXPECT_EQ(engine().runningSequences(), 0u);
}

// ---- delayed calls ------------------------------------------------------------

struct InvokeCase {
  const char* name;
  float seconds;
  float timeScale;
  int calledInFrame;  // -1: not within 120 frames
};
// Test names in CTest show the case, not its bytes.
void PrintTo(const InvokeCase& c, std::ostream* os) { *os << c.name; }

class DelayedCalls : public Sequences, public ::testing::WithParamInterface<InvokeCase> {};

TEST_P(DelayedCalls, RunAfterGameTimeSeconds) {
  const InvokeCase& c = GetParam();
  Time::setTimeScale(c.timeScale);
  // The name is looked up among the methods Probe registers in reflect().
  a->invoke("ping", c.seconds);
  frames(120);
  Lines expected;
  if (c.calledInFrame > 0) expected.push_back("A:ping@" + std::to_string(c.calledInFrame));
  // A's start, frame and late steps share the prefix, so the ping lines are picked out.
  Lines got;
  for (auto& l : linesOf("A"))
    if (l.find("ping") != std::string::npos) got.push_back(l);
  EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(Core, DelayedCalls,
                         ::testing::Values(InvokeCase{"half_a_second", 0.5f, 1, 30},
                                           InvokeCase{"half_a_second_at_half_speed", 0.5f, 0.5f, 60},
                                           InvokeCase{"frozen_at_scale_0", 0.5f, 0, -1},
                                           InvokeCase{"zero_is_the_next_frame", 0, 1, 1},
                                           InvokeCase{"negative_is_the_next_frame", -1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sequences, DelayedCallsRunInDueOrderAfterSequencesAndCancelAllDropsThem) {
  a->invoke("pong", 0.1f);
  a->invoke("ping", 0.05f);
  b->invoke("ping", 0.05f);
  b->startSequence(steps("B-seq", seconds(0.05f), 1));
  frames(10);
  Lines got;
  for (auto& l : journal())
    if (l.find("ping") != std::string::npos || l.find("pong") != std::string::npos ||
        l.find("seq") != std::string::npos)
      got.push_back(l);
  // 0.05 s is 3 frames and 0.1 s is 6, so pong comes last although it was asked for first. The two
  // pings are due together and keep the order of their calls.
  EXPECT_EQ(got, (Lines{"B-seq:s0@0", "B-seq:end@3", "A:ping@3", "B:ping@3", "A:pong@6"}));

  journal().clear();
  a->invoke("ping", 0.1f);
  a->invoke("pong", 0.2f);
  b->invoke("ping", 0.1f);
  a->cancelInvokes();
  frames(30);
  got.clear();
  for (auto& l : journal())
    if (l.find("ping") != std::string::npos || l.find("pong") != std::string::npos) got.push_back(l);
  // The count stands at frame 10 here and 0.1 s adds 6. B's call survives because A cancels just
  // its own.
  EXPECT_EQ(got, (Lines{"B:ping@16"}));
}

TEST_F(Sequences, AnUnknownOperationNameThrowsAtTheCall) {
  EXPECT_THROW(a->invoke("nosuchthing", 1), std::invalid_argument);
  try {
    a->invoke("Ping", 1);  // names are case-sensitive
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("Ping"), std::string::npos);
  }
  // 90 frames are 1.5 s, past the 1 s delay, so a call queued despite the error would show up.
  frames(90);
  // Makes sure the loop below has lines to look at.
  EXPECT_TRUE(linesOf("A").size() > 0);
  for (auto& l : linesOf("A")) EXPECT_EQ(l.find("ping"), std::string::npos);
  // A direct call reports an unknown name by returning false, where invoke throws.
  EXPECT_TRUE(a->call("ping"));
  EXPECT_FALSE(a->call("nosuchthing"));
}

TEST_F(Sequences, DelayedCallsOfARemovedComponentNeverRun) {
  a->invoke("ping", 0.1f);
  engine().destroy(&a->object());
  // The call would have been due in frame 6, well within these 30.
  frames(30);
  for (auto& l : journal()) EXPECT_EQ(l.find("ping"), std::string::npos) << l;
}

}  // namespace
}  // namespace rr::test
