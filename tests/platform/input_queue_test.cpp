// The keys the window queues between ticks: each tick takes in one change a
// key, in the order they came; a release of everything (a lost focus) waits
// for the changes before it; whatever waits keeps its order. A long queue
// drains at the same pace, one change a key a tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"

namespace rr::test {
namespace {

// "c+" queues c down, "c-" c up, "*" a release of everything; "|" ends a
// tick's queueing (a tick runs there).
struct QueueCase {
  const char* name;
  const char* queued;
  // Per tick, the keys of "cwz" held after it ("" none).
  std::vector<std::string> held;
};

const QueueCase kCases[] = {
    {"ATapQuickerThanATickIsAPressThenARelease", "c+ c- |", {"c", ""}},
    {"KeysOfTheirOwnChangeInTheSameTick", "c+ w+ z+ |", {"cwz"}},
    {"DownUpDownTakesThreeTicks", "c+ c- c+ |", {"c", "", "c"}},
    {"APressOfAHeldKeyIsNoChangeSoTheReleaseFollowsAtOnce", "c+ | c+ c- |", {"c", ""}},
    {"AReleaseOfEverythingWaitsForTheChangesBeforeIt", "w+ | c+ * w+ |", {"w", "cw", "", "w"}},
    {"AReleaseWithNothingBeforeItActsAtOnceAndKeysThatWereUpFollow", "c+ | * c+ w+ |", {"c", "w", "cw"}},
    {"EverythingAfterAWaitingReleaseWaitsWithIt", "c+ * w+ |", {"c", "w"}},
    {"ReleasesInARowWithNothingHeldAllActInOneTick", "* * * c+ |", {"c"}},
    {"AKeyWithNoNameIsNoKey", "c+ | + |", {"c", "c"}},
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

std::string heldKeys() {
  std::string s;
  for (const char* k : {"c", "w", "z"})
    if (Input::getKey(k)) s += k;
  return s;
}

class KeyQueue : public ::testing::TestWithParam<QueueCase> {
 protected:
  void SetUp() override { Input::reset(); }
  void TearDown() override { Input::reset(); }
};

TEST_P(KeyQueue, TakesOneChangeAKeyATickInTheOrderTheyCame) {
  const QueueCase& c = GetParam();
  std::vector<std::string> seen;
  std::string word;
  auto queueWord = [&] {
    if (word.empty()) return;
    if (word == "*") Input::queueReleaseAll();
    else Input::queueKey(word.substr(0, word.size() - 1), word.back() == '+');
    word.clear();
  };
  for (const char* p = c.queued;; ++p) {
    if (*p == ' ' || *p == '|' || *p == '\0') queueWord();
    else word += *p;
    if (*p == '|') {
      Input::beginTick();
      seen.push_back(heldKeys());
    }
    if (*p == '\0') break;
  }
  // The ticks after the script until the queue has nothing more to give.
  while (seen.size() < c.held.size()) {
    Input::beginTick();
    seen.push_back(heldKeys());
  }
  EXPECT_EQ(seen, c.held);
  Input::beginTick();
  EXPECT_EQ(heldKeys(), seen.back()) << "nothing left in the queue";
}

INSTANTIATE_TEST_SUITE_P(Input, KeyQueue, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyQueueLong, ThousandsOfTapsOfOneKeyQueuedAtOnceDrainOneChangeATick) {
  // A recording may hold any number of taps for one tick; each still counts.
  Input::reset();
  constexpr int kTaps = 4000;
  for (int i = 0; i < kTaps; ++i) {
    Input::queueKey("c", true);
    Input::queueKey("w", true);
    Input::queueKey("c", false);
    Input::queueKey("w", false);
  }
  int downs = 0, ups = 0, ticks = 0;
  for (; ticks < 3 * kTaps; ++ticks) {
    Input::beginTick();
    downs += Input::getKeyDown("c") ? 1 : 0;
    ups += Input::getKeyUp("c") ? 1 : 0;
    ASSERT_EQ(Input::getKey("c"), Input::getKey("w")) << "tick " << ticks;
    if (ups == kTaps) break;
  }
  EXPECT_EQ(downs, kTaps);
  EXPECT_EQ(ups, kTaps);
  EXPECT_EQ(ticks + 1, 2 * kTaps);
  Input::reset();
}

}  // namespace
}  // namespace rr::test
