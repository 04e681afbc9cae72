// The scenario tests' fixture: the program's runtime on the game's own
// content, headless on the fixed clock, with its preferences in a folder of
// the test's own and its event stream kept, and the steps the tests take
// through a run.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/runtime.h"
#include "fighter/TovController.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/events.h"
#include "platform/prefs/prefs.h"

namespace rr::test {

namespace fs = std::filesystem;

// An empty folder of its own: the temporary folder's rr-NAME-PID.
inline fs::path freshFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("rr-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The stored preferences of a run in `dir`, emptied, with the match mode
// stored when `mode` is not 0 (the menu would store it; an empty store
// plays one player).
inline void freshStore(const fs::path& dir, int mode = 0) {
  Prefs::get().open(dir.string());
  Prefs::get().deleteAll();
  if (mode) prefkeys::whatplayer.write(mode);
}

// How often `needle` stands in `text`.
inline int occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// A key script of Red walking in (c held) and tapping its punches three
// times a second, the arms in turn (s, w), each 0.1 s down, for `seconds`.
inline std::string walkInTapping(double seconds) {
  std::string keys = "c@0-" + std::to_string(seconds);
  int n = 0;
  for (double t = 0; t < seconds; t += 1.0 / 3, ++n)
    keys += std::string(",") + (n % 2 ? "w@" : "s@") + std::to_string(t) + "-" + std::to_string(t + 0.1);
  return keys;
}

class Scenario : public ::testing::Test {
 protected:
  fs::path dir;  // the test's preferences folder
  std::unique_ptr<Runtime> rt;
  std::ostringstream events;

  void SetUp() override {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = freshFolder(std::string(t->test_suite_name()) + "-" + t->name());
  }
  void TearDown() override {
    rt.reset();
    events::setStream(nullptr);
    fs::remove_all(dir);
  }

  // The program started with `o` and its store in the test's folder (a run
  // before it ends first); its events come to `events`.
  void launch(RunOptions o) {
    rt.reset();
    o.dataDir = dir.string();
    rt = std::make_unique<Runtime>(o);
    events::setStream(&events);
  }
  // `scene` with seed 1 and the scripted keys, on a fresh store that holds
  // the match mode `mode` (0: nothing stored) and whatever `store` writes.
  void startScene(const std::string& scene, int mode, const std::string& keys,
                  const std::function<void()>& store = {}) {
    freshStore(dir, mode);
    if (store) store();
    RunOptions o;
    o.scene = scene;
    o.seed = 1;
    o.keys = keys;
    launch(o);
  }

  // Ticks until game time has gone `s` further, calling `each` after every tick.
  template <class F>
  void run(double s, F each) {
    const double end = Time::timeAsDouble() + s - 1e-9;
    while (Time::timeAsDouble() < end) {
      rt->frame([&] { return Time::timeAsDouble() >= end; });
      each();
    }
  }
  void run(double s) {
    run(s, [] {});
  }
  // Ticks by count (game time stands still while paused).
  void ticks(int n) {
    for (int i = 0; i < n; ++i) rt->frame();
  }
  // How often `needle` stands in the event stream so far.
  int count(const std::string& needle) const { return occurrences(events.str(), needle); }

  static gamecontrol* gc() { return Engine::get().findComponent<gamecontrol>(); }
  // The player fighter of a player (1 Red, 2 Blue), or null.
  static TovController* fighter(int player) {
    for (auto* f : Engine::get().findComponents<TovController>())
      if (f->playerint == player) return f;
    return nullptr;
  }
};

}  // namespace rr::test
