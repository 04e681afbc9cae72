// Autoplay, recordings and replays, as a user runs them: whole autoplay
// matches of the fight scenes to the winner scene; the brains only with
// --autoplay; a person's stored match left alone; --until; recorded runs
// (autoplay, scripted keys, keys and pointers queued as the window queues
// them, a resized screen, a stalled frame) replayed to the same event stream
// byte for byte; damaged, foreign and unwritable recordings refused in one
// line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/recording.h"
#include "app/runtime.h"
#include "autoplay/autoplay_brain.h"
#include "fighter/TovController.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/events.h"
#include "platform/ui/ui.h"
#include "scenario/program_run.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

void spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

using Result = ProgramResult;

class Runs : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    char tmpl[] = "/tmp/rr-autoplay-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir + "/home");
  }
  void TearDown() override {
    Engine::get().reset();
    fs::remove_all(dir);
  }
  // The game program with a clean environment (HOME in the test's folder).
  Result run(const std::vector<std::string>& args) const { return runProgram(RR_BINARY, dir, args); }
  static std::vector<json> lines(const std::string& text) { return eventLines(text); }
  // A preferences folder holding a two-player match just started.
  std::string twoPlayerStore() const {
    const std::string d = dir + "/store";
    fs::create_directories(d);
    spit(d + "/prefs.txt", "ragdoll-ring preferences 1\nint\twhatplayer\t2\n");
    return d;
  }
};

// ---- autoplay -----------------------------------------------------------------

class AutoplayMatch : public Runs, public ::testing::WithParamInterface<const char*> {};

TEST_P(AutoplayMatch, PlaysAWholeMatchToTheWinnerSceneAndClearsTheStoredCounters) {
  const std::string scene = GetParam();
  const std::string store = dir + "/store";
  Result r = run({"--headless", "--scene", scene, "--autoplay", "--until", "winner", "--seed", "7", "--seconds", "1500",
                  "--data-dir", store, "--events", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> ev = lines(r.out);
  ASSERT_GE(ev.size(), 3u);
  // Five wins for the side the match line names, and the winner scene last.
  int matches = 0, winnerFights = 0;
  std::string winner;
  for (const json& e : ev)
    if (e["ev"] == "match") {
      ++matches;
      winner = e["winner"];
    }
  ASSERT_EQ(matches, 1) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  for (const json& e : ev) winnerFights += e["ev"] == "fight" && e["winner"] == winner;
  EXPECT_TRUE(winner == "red" || winner == "blue");
  EXPECT_EQ(winnerFights, 5);
  const json& last = ev.back();
  EXPECT_EQ(last["ev"], "exit");
  EXPECT_EQ(last["status"], 0);
  EXPECT_LT(last["t"].get<double>(), 1500);
  // The winner scene last, then what quitting stores (speed 1).
  const json& loaded = ev[ev.size() - 3];
  EXPECT_EQ(loaded["ev"], "scene");
  EXPECT_EQ(loaded["name"], "WinnerScene");
  EXPECT_EQ(ev[ev.size() - 2]["key"], "whatspeed");
  std::printf("[figure] %s, seed 7: %s wins the match after %.0f s of game time\n", scene.c_str(), winner.c_str(),
              last["t"].get<double>());
  const std::string prefs = slurp(store + "/prefs.txt");
  for (const char* k : {"roundint", "score1int", "score2int"})
    EXPECT_NE(prefs.find(std::string("int\t") + k + "\t0\n"), std::string::npos) << k << " in\n" << prefs;
}

INSTANTIATE_TEST_SUITE_P(FightScenes, AutoplayMatch, ::testing::Values("2_twoPlayer", "3_singlePlayer"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Runs, AutoplayKeepsAPersonsStoredMatchAndSettingsOutOfIt) {
  // A person's store in the default folder: a one-player match at 3 to 1, game speed 2.
  const std::string folder = dir + "/home/.local/share/ragdoll-ring";
  fs::create_directories(folder);
  const std::string stored =
      "ragdoll-ring preferences 1\nint\tscore1int\t3\nint\tscore2int\t1\nfloat\twhatspeed\t2\nint\twhatplayer\t1\n";
  spit(folder + "/prefs.txt", stored);
  Result r = run({"--headless", "--scene", "2_twoPlayer", "--autoplay", "--until", "fight", "--seed", "3", "--seconds",
                  "300", "--events", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(slurp(folder + "/prefs.txt"), stored);
  // A fresh two-player match at the default speed: the first fight is
  // fight 0, both sides land punches, and game time runs at 1 (a tick is 1/60 s).
  std::vector<json> ev = lines(r.out);
  int redHit = 0, blueHit = 0;
  for (const json& e : ev) {
    redHit += e["ev"] == "hit" && e["side"] == "red";
    blueHit += e["ev"] == "hit" && e["side"] == "blue";
    if (e["ev"] == "fight") {
      EXPECT_EQ(e["fight"], 0);
    }
  }
  EXPECT_GT(redHit, 0);
  EXPECT_GT(blueHit, 0);
  EXPECT_NEAR(ev.back()["t"].get<double>(), ev.back()["frame"].get<double>() / 60, 1e-6);
}

TEST_F(Runs, UntilFightEndsRightAfterTheFirstDecisionAndSaysSoWhenTheLimitComesFirst) {
  Result r = run({"--headless", "--scene", "2_twoPlayer", "--autoplay", "--until", "fight", "--seed", "4", "--seconds",
                  "300", "--events", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> ev = lines(r.out);
  // What the closing game stores (its quit steps) may follow the decision.
  while (ev.size() > 3 && ev[ev.size() - 2]["ev"] == "pref") ev.erase(ev.end() - 2);
  ASSERT_GE(ev.size(), 3u);
  EXPECT_EQ(ev[ev.size() - 3]["ev"], "fight");
  EXPECT_EQ(ev[ev.size() - 2]["ev"], "ko");
  EXPECT_EQ(ev.back()["ev"], "exit");
  EXPECT_EQ(ev.back()["frame"], ev[ev.size() - 3]["frame"]);

  r = run({"--headless", "--scene", "2_twoPlayer", "--autoplay", "--until", "winner", "--seconds", "3"});
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.errLines().size(), 1u) << r.err;
  EXPECT_NE(r.err.find("--until winner"), std::string::npos) << r.err;
}

TEST_F(Runs, TheBrainsAreThereOnlyWithAutoplayOnEveryLoadWiredToTheFightersAPersonSteers) {
  RunOptions o;
  o.scene = "2_twoPlayer";
  o.dataDir = twoPlayerStore();
  {
    Runtime rt(o);
    EXPECT_TRUE(Engine::get().findComponents<AutoplayBrain>(true).empty());
  }
  o.autoplay = true;
  o.dataDir.clear();
  auto rt = std::make_unique<Runtime>(o);
  auto check = [](const char* when) {
    std::map<std::string, AutoplayBrain*> brains;
    for (AutoplayBrain* b : Engine::get().findComponents<AutoplayBrain>()) brains[b->object().name] = b;
    ASSERT_EQ(brains.size(), 2u) << when;
    AutoplayBrain* red = brains["AutoplayRed"];
    AutoplayBrain* blue = brains["AutoplayBlue"];
    ASSERT_TRUE(red && blue && red->fighter && blue->fighter) << when;
    EXPECT_EQ(red->fighter->playerint, 1);
    EXPECT_EQ(blue->fighter->playerint, 2);
    EXPECT_EQ(red->opponent, &blue->fighter->Body->transform());
    EXPECT_EQ(blue->opponent, &red->fighter->Body->transform());
    EXPECT_NE(red->buttons, nullptr);
    // The prefab's tuning, not the class's.
    EXPECT_FLOAT_EQ(red->restMax, 3.5f);
  };
  check("first fight");
  rt.reset();  // one runtime at a time
  {
    // One player: Red alone, against the computer fighter's torso; the
    // computer fighter keeps its own brain.
    RunOptions one;
    one.scene = "3_singlePlayer";
    one.autoplay = true;
    Runtime single(one);
    std::vector<AutoplayBrain*> brains = Engine::get().findComponents<AutoplayBrain>();
    ASSERT_EQ(brains.size(), 1u);
    EXPECT_EQ(brains[0]->object().name, "AutoplayRed");
    SceneObject* bot = Engine::get().find("Tov_BodyBot");
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(brains[0]->opponent, &bot->transform());
  }
  rt = std::make_unique<Runtime>(o);
  check("first fight, again");
  // On to the next fight: a fresh scene, with fresh brains.
  const uint64_t firstControl = Engine::get().findComponent<gamecontrol>()->id();
  const double began = Time::timeAsDouble();
  while (Time::timeAsDouble() < began + 300 && Engine::get().findComponent<gamecontrol>()->id() == firstControl)
    rt->frame();
  ASSERT_NE(Engine::get().findComponent<gamecontrol>()->id(), firstControl) << "no next fight within 300 s";
  check("next fight");
}

// ---- recording and replay -----------------------------------------------------------

TEST_F(Runs, AnAutoplayFightAndAScriptedKeysFightReplayToTheSameEventsByteForByte) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const std::string store = twoPlayerStore();
  const std::vector<Case> cases = {
      {"autoplay", {"--scene", "2_twoPlayer", "--autoplay", "--until", "fight", "--seed", "11", "--seconds", "300"}},
      // The recording holds the level; its replay stores it as the run did.
      {"autoplay_at_hard",
       {"--scene", "3_singlePlayer", "--autoplay", "--level", "hard", "--until", "fight", "--seed", "5", "--seconds",
        "300"}},
      {"keys",
       {"--scene", "2_twoPlayer", "--data-dir", store, "--seconds", "14", "--fps", "20", "--keys",
        "c@0-14,w@2.5-9,s@9.5,left@0-14,up@3-14"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rec = dir + "/" + c.name + ".rec", a = dir + "/a.events", b = dir + "/b.events";
    std::vector<std::string> args = {"--headless", "--record", rec, "--events", a};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string storeBefore = slurp(store + "/prefs.txt");
    Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(slurp(a).find("\"ev\":\"hit\""), std::string::npos) << "nobody landed a punch";
    const std::string storeAfter = slurp(store + "/prefs.txt");
    Result p = run({"--replay", rec, "--events", b});
    ASSERT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.err, "");
    EXPECT_TRUE(slurp(a) == slurp(b)) << "the replay's events differ";
    if (std::string(c.name) == "autoplay_at_hard") {
      EXPECT_NE(slurp(rec).find("\nlevel hard\n"), std::string::npos) << "the recording holds the level";
      EXPECT_NE(slurp(b).find("\"key\":\"whatlevel\",\"value\":3"), std::string::npos);
    }
    EXPECT_GT(slurp(a).size(), 1000u);
    // A replay plays the recorded store in memory: the folder is left alone.
    EXPECT_EQ(slurp(store + "/prefs.txt"), storeAfter);
    (void)storeBefore;
  }
}

TEST_F(Runs, KeysAndPointersQueuedAsTheWindowQueuesThemAResizeAndAStallReplayExactly) {
  const std::string rec = dir + "/window.rec", a = dir + "/a.events", b = dir + "/b.events";
  double realAtEnd = 0;
  {
    RunOptions o;
    o.scene = "2_twoPlayer";
    o.dataDir = twoPlayerStore();
    o.recordPath = rec;
    o.eventsPath = a;
    Runtime rt(o);
    auto runTo = [&](double t) {
      while (Time::timeAsDouble() < t - 1e-9) rt.frame();
    };
    UiSystem& ui = UiSystem::get();
    auto press = [&](const char* path, int pointer, bool down) {
      SceneObject* button = Engine::get().findByPath(path);
      ASSERT_NE(button, nullptr) << path;
      auto r = ui.screenRect(*button);
      ASSERT_TRUE(r.has_value()) << path;
      const float x = r->x + r->w / 2, y = r->y + r->h / 2;
      if (down) ui.pointerDown(pointer, x, y);
      else ui.pointerUp(pointer, x, y);
    };
    runTo(2.2);
    Input::queueKey("c", true);  // Red walks in on the keyboard
    Input::queueKey("left", true);
    runTo(4);
    // Red's punch button with a finger; Blue's walk button with another.
    press("Hud/Buttons/TwoPlayer1/AttackLeft", 1, true);
    press("Hud/Buttons/TwoPlayer2/WalkLeft", 2, true);
    runTo(4.2);
    press("Hud/Buttons/TwoPlayer1/AttackLeft", 1, false);
    // A tap shorter than a tick, and a mouse move, in one poll.
    Input::queueKey("up", true);
    Input::queueKey("up", false);
    Input::addMouseDelta(0.5f, -1.25f);
    runTo(5);
    ui.setScreenSize(854, 480);  // the window resized
    runTo(6);
    press("Hud/Buttons/TwoPlayer1/AttackRight", 0, true);
    Engine::get().runFrame(0.75);  // a stalled frame: 45 ticks' time, 20 run
    press("Hud/Buttons/TwoPlayer1/AttackRight", 0, false);
    press("Hud/Buttons/TwoPlayer2/WalkLeft", 2, false);
    Input::queueReleaseAll();  // the window lost the focus
    runTo(9);
    // As the program ends a run.
    rt.quit();
    ASSERT_EQ(rt.finish(0), 0);
    events::emit("exit", {{"status", 0}});
    realAtEnd = Time::realtimeAsDouble();
    ASSERT_EQ(Engine::get().droppedTicks(), 25u);
  }
  const std::string text = slurp(rec);
  for (const char* kind : {"\nkey ", "\npointer ", "\nmouse ", "\nsize ", "\nstall ", "\nrelease "})
    EXPECT_NE(text.find(kind), std::string::npos) << kind << " not recorded:\n" << text;
  Result p = run({"--replay", rec, "--events", b});
  ASSERT_EQ(p.status, 0) << p.err;
  EXPECT_TRUE(slurp(a) == slurp(b)) << "the replay's events differ";
  // Real time (what sounds and real-time waits go by) comes out the same,
  // the stalled frame's lost ticks included.
  RunOptions ro;
  ro.replayPath = rec;
  Runtime replay(ro);
  const int replayed = replay.run();
  replay.quit();
  EXPECT_EQ(replay.finish(replayed), 0);
  EXPECT_EQ(Engine::get().droppedTicks(), 25u);
  EXPECT_EQ(Time::realtimeAsDouble(), realAtEnd);
}

struct Damage {
  const char* name;
  // Turns a good recording into a bad one; "" when it makes no file.
  std::string (*make)(const std::string& good);
  const char* says;
};

// Recomputes the check sum, so only the change itself is wrong.
std::string resealed(std::string text) {
  const size_t check = text.rfind("check ");
  text.resize(check);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(text)));
  return text + "check " + buf + "\n";
}
std::string replaceFirst(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  return at == std::string::npos ? s : s.replace(at, from.size(), to);
}
// The recording's end line ("end TICK STATUS"), its tick as written.
std::string endTick(const std::string& g) {
  const size_t at = g.find("\nend ") + 5;
  return g.substr(at, g.find(' ', at) - at);
}

const Damage kDamages[] = {
    {"AnotherBuild", [](const std::string& g) { return resealed(replaceFirst(g, "version ", "version 0")); },
     "recorded by another build"},
    {"CutShort", [](const std::string& g) { return g.substr(0, g.size() / 2); }, "cut short"},
    {"AByteChanged", [](const std::string& g) { return replaceFirst(g, "seed 5", "seed 6"); }, "check sum"},
    {"ABadLineSealedAnew",
     [](const std::string& g) { return resealed(replaceFirst(g, "\nend ", "\nkey 9 sideways c\nend ")); }, "line "},
    {"NotARecording", [](const std::string&) { return std::string("{\"ev\":\"scene\"}\n"); },
     "not a ragdoll-ring recording"},
    // Sealed with a right sum, but nothing a run could have written.
    {"AnEndThatNeverComes",
     [](const std::string& g) {
       return resealed(replaceFirst(g, "\nend " + endTick(g) + " ", "\nend 18446744073709551615 "));
     },
     "past the longest run a recording holds"},
    {"ASceneTheContentLacks",
     [](const std::string& g) { return resealed(replaceFirst(g, "\nscene 2_twoPlayer\n", "\nscene Nowhere\n")); },
     "the recorded --scene Nowhere: no such scene"},
    {"ABadKeyScript",
     [](const std::string& g) { return resealed(replaceFirst(g, "\nkeys c@0.2-0.5\n", "\nkeys c@0.5-0.2\n")); },
     "bad key script"},
    {"AKeyNoKeyboardHas",
     [](const std::string& g) {
       const std::string end = endTick(g);
       return resealed(replaceFirst(g, "\nend " + end + " ", "\nkey " + end + " down jump\nend " + end + " "));
     },
     "unknown key 'jump'"},
    {"ASetNamingNothing",
     [](const std::string& g) {
       return resealed(replaceFirst(g, "\nseed 5\n", "\nseed 5\nset Nope:RigidBody.mass=2\n"));
     },
     "the recorded --set Nope:RigidBody.mass=2: no object 'Nope'"},
    {"Empty", [](const std::string&) { return std::string(); }, "not a ragdoll-ring recording"},
    {"NoFile", nullptr, "no such file"},
};

class DamagedRecording : public Runs, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecording, IsRefusedInOneLineNamingTheFileWithStatus2) {
  const Damage& d = GetParam();
  const std::string good = dir + "/good.rec", bad = dir + "/bad.rec";
  Result r = run({"--headless", "--scene", "2_twoPlayer", "--autoplay", "--seed", "5", "--seconds", "1", "--keys",
                  "c@0.2-0.5", "--record", good});
  ASSERT_EQ(r.status, 0) << r.err;
  if (d.make) spit(bad, d.make(slurp(good)));
  Result p = run({"--replay", bad, "--events", "-"});
  EXPECT_EQ(p.status, 2);
  ASSERT_EQ(p.errLines().size(), 1u) << p.err;
  EXPECT_EQ(p.errLines()[0].rfind("ragdoll-ring: cannot replay " + bad + ": ", 0), 0u) << p.err;
  EXPECT_NE(p.err.find(d.says), std::string::npos) << p.err;
  EXPECT_EQ(p.out, "");
}

INSTANTIATE_TEST_SUITE_P(Replay, DamagedRecording, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runs, ARecordingOfOtherContentIsRefusedAndAnUnwritableRecordingOrEventStreamFailsTheRun) {
  // Content copied, recorded on, then changed.
  const std::string content = dir + "/content", rec = dir + "/c.rec";
  fs::copy(RR_CONTENT_DIR, content, fs::copy_options::recursive);
  Result r = run({"--headless", "--content", content, "--scene", "2_twoPlayer", "--seconds", "0.5", "--record", rec});
  ASSERT_EQ(r.status, 0) << r.err;
  Result same = run({"--replay", rec});
  EXPECT_EQ(same.status, 0) << same.err;
  std::ofstream(content + "/prefabs/ring.json", std::ios::app) << "\n// changed\n";
  Result p = run({"--replay", rec});
  EXPECT_EQ(p.status, 2);
  ASSERT_EQ(p.errLines().size(), 1u) << p.err;
  EXPECT_NE(p.err.find("other content"), std::string::npos) << p.err;
  // Moved away, the folder is missing rather than other content.
  fs::rename(content, dir + "/moved");
  p = run({"--replay", rec});
  EXPECT_EQ(p.status, 2);
  ASSERT_EQ(p.errLines().size(), 1u) << p.err;
  EXPECT_NE(p.err.find("cannot replay " + rec + ": its content folder " + content + " is missing"), std::string::npos)
      << p.err;

  // A disk that takes nothing: the run fails, and says so.
  Result full = run({"--headless", "--scene", "2_twoPlayer", "--seconds", "0.5", "--record", "/dev/full"});
  EXPECT_NE(full.status, 0);
  EXPECT_NE(full.err.find("cannot write the recording /dev/full"), std::string::npos) << full.err;
  // Nor does an event stream that lost its lines end well.
  full = run({"--headless", "--scene", "2_twoPlayer", "--seconds", "0.5", "--events", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("cannot write events to /dev/full"), std::string::npos) << full.err;
}

TEST_F(Runs, AReplaysStoreIsNamedAsTheRecordingsInItsWarnings) {
  const std::string good = dir + "/good.rec", odd = dir + "/odd.rec";
  Result r = run(
      {"--headless", "--scene", "2_twoPlayer", "--seconds", "0.5", "--data-dir", twoPlayerStore(), "--record", good});
  ASSERT_EQ(r.status, 0) << r.err;
  // A hand edit of the recorded store: a speed the game cannot play, sealed anew.
  spit(odd, resealed(replaceFirst(slurp(good), "\npref ragdoll-ring%20preferences%201\n",
                                  "\npref ragdoll-ring%20preferences%201\npref float%09whatspeed%090\n")));
  Result p = run({"--replay", odd});
  EXPECT_EQ(p.status, 0) << p.err;
  ASSERT_EQ(p.errLines().size(), 1u) << p.err;
  EXPECT_EQ(p.errLines()[0].rfind("ragdoll-ring: warning: preferences of the recording " + odd + ": \"whatspeed\"", 0),
            0u)
      << p.err;
}

TEST_F(Runs, ARunRefusedAtItsStartLeavesTheStoreAsItWas) {
  // A one-player match at 3 to 1 in the store; autoplay starts a fresh
  // match of the scene's mode, but only once the run has been accepted.
  const std::string store = dir + "/store";
  fs::create_directories(store);
  const std::string stored = "ragdoll-ring preferences 1\nint\tscore1int\t3\nint\tscore2int\t1\nint\twhatplayer\t1\n";
  spit(store + "/prefs.txt", stored);
  const std::vector<std::vector<std::string>> refused = {
      {"--set", "Nope:RigidBody.mass=2"},
      {"--set", "GameControl:gamecontrol.nope=1"},
      {"--scene", "Nowhere"},
  };
  for (const auto& extra : refused) {
    std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir", store, "--seconds", "1"};
    if (extra[0] != "--scene") args.insert(args.end(), {"--scene", "2_twoPlayer"});
    args.insert(args.end(), extra.begin(), extra.end());
    Result p = run(args);
    EXPECT_EQ(p.status, 2) << extra[1] << ": " << p.err;
    EXPECT_EQ(slurp(store + "/prefs.txt"), stored) << extra[1];
  }
  // Accepted, the same run starts its match in the store.
  Result ok = run({"--headless", "--autoplay", "--data-dir", store, "--seconds", "1", "--scene", "2_twoPlayer"});
  ASSERT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(slurp(store + "/prefs.txt").find("int\twhatplayer\t2\n"), std::string::npos) << slurp(store + "/prefs.txt");
}

// ---- statistics -----------------------------------------------------------------

TEST_F(Runs, TheStatisticsOfSmallStreamsAreWhatTheirLinesSay) {
  std::string cmd = std::string(RR_STATS_BINARY) + " --read " + RR_TEST_DATA + "/stats --json > " + dir + "/out.json";
  ASSERT_EQ(std::system(cmd.c_str()) >> 8, 1) << "one stream has no match: status 1";
  json all = json::parse(slurp(dir + "/out.json"));
  ASSERT_EQ(all.size(), 2u) << "the streams grouped by the scene each starts in";
  const json& s = all[0]["scene"] == "2_twoPlayer" ? all[0] : all[1];
  EXPECT_EQ(s["scene"], "2_twoPlayer");
  EXPECT_EQ(s["matches"], 2);
  EXPECT_EQ(s["matchesFinished"], 1);
  ASSERT_EQ(s["problems"].size(), 1u);
  EXPECT_NE(s["problems"][0].get<std::string>().find("unfinished.events"), std::string::npos);
  EXPECT_EQ(s["fights"], 3);
  EXPECT_EQ(s["red"]["fightsWon"], 1);
  EXPECT_EQ(s["blue"]["fightsWon"], 2);
  EXPECT_EQ(s["blue"]["matchesWon"], 1);
  EXPECT_EQ(s["knockouts"]["health"], 2);
  EXPECT_EQ(s["knockouts"]["floor"], 1);
  EXPECT_EQ(s["knockouts"]["out"], 0);
  EXPECT_DOUBLE_EQ(s["fightSeconds"]["median"].get<double>(), 10);
  // Running time: the three decided fights (10 + 10 + 20 s) and the
  // unfinished stream's 8 s after its start.
  EXPECT_DOUBLE_EQ(s["runningSeconds"].get<double>(), 48);
  // Red's head is down in one of its ten samples in fights; Blue's never.
  EXPECT_DOUBLE_EQ(s["red"]["uprightShare"].get<double>(), 9.0 / 10);
  EXPECT_DOUBLE_EQ(s["blue"]["uprightShare"].get<double>(), 1.0);
  // Near for half of each window.
  EXPECT_DOUBLE_EQ(s["nearSeconds"].get<double>(), 24);
  EXPECT_EQ(s["red"]["punches"], 3);
  EXPECT_EQ(s["blue"]["punches"], 6);
  EXPECT_DOUBLE_EQ(s["blue"]["punchesPerMinute"].get<double>(), 6 * 60.0 / 48);
  EXPECT_DOUBLE_EQ(s["blue"]["punchesPer5sNear"].get<double>(), 6 * 5.0 / 24);
  EXPECT_EQ(s["badStates"], 1);     // a body with no finite position while a fight ran
  EXPECT_EQ(s["thrownStates"], 1);  // a loser far away after the knock-out
  EXPECT_EQ(s["swappedFights"], 1);
  EXPECT_EQ(s["swappedFightsOver5s"], 0);
  EXPECT_EQ(s["red"]["stuns"], 0);

  // A one-player fight that spent 6 s on swapped sides until the referee's
  // break, with one stun of Red's and two of the computer fighter's.
  const json& one = all[0]["scene"] == "3_singlePlayer" ? all[0] : all[1];
  EXPECT_EQ(one["fights"], 1);
  EXPECT_EQ(one["swappedFights"], 1);
  EXPECT_EQ(one["swappedFightsOver5s"], 1);
  EXPECT_EQ(one["breaks"]["swapped"], 1);
  EXPECT_EQ(one["breaks"]["stalled"], 0);
  EXPECT_EQ(one["red"]["stuns"], 1);
  EXPECT_EQ(one["blue"]["stuns"], 2);
  EXPECT_DOUBLE_EQ(one["runningSeconds"].get<double>(), 10);
  EXPECT_DOUBLE_EQ(one["blue"]["stunsPerMinute"].get<double>(), 2 * 60.0 / 10);
}

}  // namespace
}  // namespace rr::test
