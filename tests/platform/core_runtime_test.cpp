// A whole run in-process: scene hand-overs and the event stream, --set
// overrides, scripted keys and the seed, on the test content in tests/data/runtime.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "app/options.h"
#include "app/runtime.h"
#include "core_support.h"
#include "platform/math/mathf.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// What the drivers of a run saw, frame by frame.
struct Seen {
  std::vector<int> countAtCreate;
  std::vector<std::string> keys;  // per frame: "c" held, "C" c went down, "u" c went up, "W" w went down
  std::vector<int> draws;
};
Seen& seen() {
  static Seen s;
  return s;
}

// Counts its visits in the preferences at its first frame and hands over to
// `nextScene` after `loadAfter` frames.
class Driver : public Component {
 public:
  std::string nextScene;
  int loadAfter = -1;
  std::string prefKey;
  int count = 0;
  int frames = 0;

  void onCreate() override { seen().countAtCreate.push_back(count); }
  void onStart() override {
    if (!prefKey.empty()) Prefs::get().setInt(prefKey, Prefs::get().getInt(prefKey, 0) + 1);
  }
  void onFrame() override {
    std::string k;
    if (Input::getKey("c")) k += "c";
    if (Input::getKeyDown("c")) k += "C";
    if (Input::getKeyUp("c")) k += "u";
    if (Input::getKeyDown("w")) k += "W";
    seen().keys.push_back(k);
    seen().draws.push_back(random().range(0, 1000000));
    if (++frames == loadAfter) Engine::get().loadScene(nextScene);
  }
  static void reflect(Reflect<Driver>& r) {
    r.field("nextScene", &Driver::nextScene)
        .field("loadAfter", &Driver::loadAfter)
        .field("prefKey", &Driver::prefKey)
        .field("count", &Driver::count);
  }
};

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerComponent<Driver>("Driver");
    seen() = Seen{};
    char tmpl[] = "/tmp/rr-run-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  RunOptions options() {
    RunOptions o;
    o.headless = true;
    o.contentDir = std::string(RR_TEST_DATA) + "/runtime";
    o.dataDir = dir + "/data";
    return o;
  }
  std::string dir;
};

TEST_F(RunTest, EverySceneLoadAndPreferenceWriteIsAnEventLine) {
  RunOptions o = options();
  o.frames = 12;
  o.eventsPath = dir + "/events.jsonl";
  {
    Runtime run(o);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(Time::frameCount(), 12u);
  }
  std::ifstream in(o.eventsPath);
  std::string line;
  std::vector<std::string> got;
  while (std::getline(in, line)) {
    json j = json::parse(line);
    ASSERT_TRUE(j.is_object()) << line;
    ASSERT_TRUE(j.contains("ev") && j["ev"].is_string()) << line;
    ASSERT_TRUE(j.contains("frame") && j["frame"].is_number_integer()) << line;
    ASSERT_TRUE(j.contains("t") && j["t"].is_number()) << line;
    // Game time of the line: frames so far at 60 per second (a load is
    // applied before its frame advances time).
    double t = j["t"].get<double>();
    int frame = j["frame"].get<int>();
    std::string ev = j["ev"].get<std::string>();
    EXPECT_NEAR(t, (ev == "scene" && frame > 0 ? frame - 1 : frame) / 60.0, 1e-6) << line;
    if (ev == "scene") got.push_back("scene " + j["name"].get<std::string>() + " @" + std::to_string(frame));
    else if (ev == "pref")
      got.push_back("pref " + j["key"].get<std::string>() + "=" + std::to_string(j["value"].get<int>()) + " @" +
                    std::to_string(frame));
    else got.push_back(ev);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"scene First @0", "pref visitsFirst=1 @1", "scene Second @6",
                                           "pref visitsSecond=1 @6", "scene First @11", "pref visitsFirst=2 @11"}));
  Prefs::get().open(o.dataDir);
  EXPECT_EQ(Prefs::get().getInt("visitsFirst", 0), 2) << "stored under --data-dir";
  EXPECT_EQ(Prefs::get().getInt("visitsSecond", 0), 1);
  Prefs::get().openInMemory();
}

TEST_F(RunTest, SetOverridesADesignerValueBeforeTheCreationStepOnEveryLoadThatHasTheObject) {
  RunOptions o = options();
  o.sets = {"Driver:Driver.count=41"};
  {
    Runtime run(o);
    run.runFrames(12);  // First, Second (no object "Driver": no error), First again
  }
  EXPECT_EQ(seen().countAtCreate, (std::vector<int>{41, 0, 41}));

  o.sets = {"Driver:Driver.count=\"many\""};
  EXPECT_THROW(Runtime{o}, OptionError);
  o.sets = {"Nobody:Driver.count=1"};
  EXPECT_THROW(Runtime{o}, OptionError);
  o.sets = {};
  o.scene = "Nowhere";
  EXPECT_THROW(Runtime{o}, OptionError);
  EXPECT_TRUE(Engine::get().roots().empty()) << "a failed start leaves nothing behind";
}

TEST_F(RunTest, ScriptedKeysAreHeldOverTheirGameTimesAndASingleTimeIsOneFrameDown) {
  RunOptions o = options();
  o.keys = "c@0.1-0.2,w@0.5";
  o.seconds = 0.6;
  {
    Runtime run(o);
    run.run();
    EXPECT_EQ(Time::frameCount(), 36u);
  }
  std::vector<std::string> expected(36);
  for (int f = 6; f <= 12; ++f) expected[f - 1] = "c";  // frame f runs at game time f / 60
  expected[5] = "cC";
  expected[12] = "u";
  expected[29] = "W";
  EXPECT_EQ(seen().keys, expected);
}

TEST_F(RunTest, KeysThatArriveBetweenTicksChangeOnceATickSoATapIsSeen) {
  // Three ticks to a displayed frame at 20 frames a second; what the window
  // queued in between is taken in by the first of them.
  RunOptions o = options();
  o.fps = 20;
  Runtime run(o);
  run.frame();
  seen().keys.clear();
  Input::queueKey("c", true);  // a tap quicker than a tick
  Input::queueKey("c", false);
  Input::queueKey("w", true);
  run.frame();
  EXPECT_EQ(seen().keys, (std::vector<std::string>{"cCW", "u", ""}));
  // A press and release and a press again: down, up, down in three ticks.
  seen().keys.clear();
  Input::queueKey("c", true);
  Input::queueKey("c", false);
  Input::queueKey("c", true);
  Input::queueReleaseAll();  // the window lost the focus
  run.frame();
  run.frame();
  EXPECT_EQ(seen().keys, (std::vector<std::string>{"cC", "u", "cC", "u", "", ""}));
}

TEST_F(RunTest, TheSameSeedGivesTheSameRun) {
  auto draws = [this](uint64_t seed) {
    seen() = Seen{};
    RunOptions o = options();
    o.seed = seed;
    Runtime run(o);
    run.runFrames(20);
    return seen().draws;
  };
  std::vector<int> a = draws(5), b = draws(5), c = draws(6);
  EXPECT_EQ(a.size(), 20u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(RunTest, KeyScriptsAreCheckedWhenParsed) {
  const char* good[] = {"c@2.5-8,w@3.0-3.1,escape@9", "", "left@0", "z@1e-3"};
  for (const char* g : good) EXPECT_NO_THROW(KeyScript::parse(g)) << g;
  const char* bad[] = {"c", "@1", "c@", "c@x", "c@5-2", "c@-1", "c@1,,w@2", "c@1-", "c@1-2-3"};
  for (const char* b : bad) EXPECT_THROW(KeyScript::parse(b), std::invalid_argument) << b;
}

// The key script against the plain rule, tick by tick: a key is held while
// any of its ranges covers the tick's time, and a single time is one tick
// down (the first at or after it). Presses out of order, overlapping ranges
// of one key, a range shorter than a tick and taps inside ranges.
TEST_F(RunTest, KeyScriptHoldsWhatItsPressesCoverTickByTick) {
  const std::string script = "w@0.5-0.6,c@0.3-1.0,c@0.2-0.4,w@0.55,z@0.41-0.42,c@1.5,left@0.25,c@0.9-0.95,z@0";
  KeyScript ks = KeyScript::parse(script);
  const KeyScript reference = KeyScript::parse(script);
  std::vector<bool> tapped(reference.presses.size(), false);
  Input::reset();
  for (int k = 0; k <= 120; ++k) {
    double t = k / 60.0;
    ks.apply(t);
    for (const char* key : {"c", "w", "z", "left"}) {
      bool want = false;
      for (size_t i = 0; i < reference.presses.size(); ++i) {
        const KeyScript::Press& p = reference.presses[i];
        if (p.key != key) continue;
        if (p.to >= 0) want = want || (t + 1e-9 >= p.from && t <= p.to + 1e-9);
        else if (!tapped[i] && t + 1e-9 >= p.from) want = tapped[i] = true;
      }
      EXPECT_EQ(Input::getKey(key), want) << key << " at tick " << k;
    }
  }
  Input::reset();
}

}  // namespace
}  // namespace rr::test
