// The front end in a real window under a private Xvfb, as a new player goes
// through it: xdotool clicks the intro's PLAY, the menu's SETTINGS, the
// panel's BACK, PLAY and ONE PLAYER, and F12 saves a screenshot of each
// screen (intro, menu, settings, menu again, play panel, loading, fight), at
// 1280 x 720 and at 854 x 480. Where each control sits is asked of the UI
// itself, on the same content laid out for the same window size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/runtime.h"
#include "platform/core/engine.h"
#include "platform/log/events.h"
#include "platform/ui/ui.h"
#include "window_support.h"

namespace rr {
namespace {

namespace fs = std::filesystem;

// Window pixels of the middle of each control, laid out headless for a w × h window.
std::map<std::string, std::pair<int, int>> controlsAt(int w, int h, const fs::path& dir) {
  std::map<std::string, std::pair<int, int>> out;
  const std::pair<const char*, std::vector<const char*>> scenes[] = {
      {"Intro", {"/Ui/Start/Play"}},
      {"1_mainMenu",
       {"/MainMenu/Ui/MenuPanel/Settings", "/MainMenu/Ui/MenuPanel/Play", "/MainMenu/Settings/Panel/Box/Back",
        "/MainMenu/Ui/PlayPanel/OnePlayer", "/MainMenu/Ui/LevelPanel/Normal"}},
  };
  for (const auto& [scene, paths] : scenes) {
    RunOptions o;
    o.scene = scene;
    o.dataDir = (dir / "layout").string();
    o.ads = "none";
    Runtime rt(o);
    UiSystem::get().setScreenSize(w, h);
    rt.runFrames(2);
    for (const char* p : paths) {
      SceneObject* obj = Engine::get().findByPath(p);
      EXPECT_NE(obj, nullptr) << p;
      if (!obj) continue;
      // Panels that are hidden until a control opens them, shown to measure.
      for (Transform* t = &obj->transform(); t; t = t->parent()) t->object().setActive(true);
      std::optional<UiRect> r = UiSystem::get().screenRect(*obj);
      EXPECT_TRUE(r.has_value()) << p;
      if (r) out[p] = {static_cast<int>(r->x + r->w / 2), static_cast<int>(r->y + r->h / 2)};
    }
  }
  events::setStream(nullptr);
  UiSystem::get().reset();
  return out;
}

std::string readFile(const fs::path& p) {
  std::ostringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

class WindowFrontEnd : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(WindowFrontEnd, ClicksFromTheIntroThroughTheMenuAndSettingsToAOnePlayerFight) {
  if (!test::haveProgram("xvfb-run") || !test::haveProgram("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool missing";
  const auto [w, h] = GetParam();
  fs::path dir = test::scratchDir("frontend_" + std::to_string(w));
  auto at = controlsAt(w, h, dir);
  ASSERT_EQ(at.size(), 6u);
  auto click = [&](const char* path) {
    auto [x, y] = at[path];
    return "xdotool mousemove --window \"$win\" " + std::to_string(x) + " " + std::to_string(y) +
           "; sleep 0.3; xdotool click 1; ";
  };
  const fs::path events = dir / "events.jsonl";
  const std::string ev = test::quote(events.string());
  // Waits for a line of the event stream (at most a minute), then a moment.
  auto waitFor = [&](const std::string& needle, double then) {
    return "n=0; until grep -q " + test::quote(needle) + " " + ev + "; do n=$((n+1)); [ $n -lt 300 ] || exit 5; " +
           "sleep 0.2; done; sleep " + std::to_string(then) + "; ";
  };
  const std::string shot = "xdotool key --window \"$win\" F12; sleep 1; ";
  std::string script =
      test::quote(RR_BINARY) + " --data-dir " + test::quote(dir.string()) + " --size " + std::to_string(w) + "x" +
      std::to_string(h) + " --verbose --events " + ev +
      " & pid=$!; "
      "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Ragdoll Ring' | head -n1); "
      "[ -n \"$win\" ] || { kill $pid; exit 3; }; xdotool mousemove --window \"$win\" 5 5; " +
      waitFor("\"name\":\"Intro\"", 1) + shot + click("/Ui/Start/Play") + waitFor("\"name\":\"1_mainMenu\"", 0) +
      waitFor("showBanner", 1.5) + shot + click("/MainMenu/Ui/MenuPanel/Settings") + "sleep 1.5; " + shot +
      click("/MainMenu/Settings/Panel/Box/Back") + "sleep 1.5; " + shot + click("/MainMenu/Ui/MenuPanel/Play") +
      "sleep 1.5; " + shot + click("/MainMenu/Ui/PlayPanel/OnePlayer") + "sleep 1; " + shot +
      click("/MainMenu/Ui/LevelPanel/Normal") + waitFor("\"name\":\"LoadingScene\"", 0.5) + shot +
      waitFor("\"name\":\"3_singlePlayer\"", 4) + shot + "kill -TERM $pid; wait $pid || exit 4";
  test::RunResult r = test::runUnderXvfb("timeout 240 sh -c " + test::quote(script));
  ASSERT_EQ(r.status, 0) << r.output;

  // The run: each scene in turn, the settings stored by BACK, and a quit
  // that stored speed 1 before the last line.
  const std::string log = readFile(events);
  size_t pos = 0;
  for (const char* scene : {"Intro", "1_mainMenu", "LoadingScene", "3_singlePlayer"}) {
    pos = log.find(std::string("\"name\":\"") + scene + "\"", pos);
    ASSERT_NE(pos, std::string::npos) << scene << " missing or out of order:\n" << log.substr(0, 3000);
  }
  EXPECT_NE(log.find("\"key\":\"whatmusic\""), std::string::npos);
  EXPECT_NE(log.find("\"key\":\"whatplayer\",\"value\":1"), std::string::npos);
  const size_t quitSpeed = log.rfind("\"key\":\"whatspeed\",\"value\":1");
  ASSERT_NE(quitSpeed, std::string::npos);
  EXPECT_LT(quitSpeed, log.rfind("\"ev\":\"exit\""));

  // Eight screenshots of the window's size.
  const char* names[] = {"intro", "menu", "settings", "menu again", "play panel", "level panel", "loading", "fight"};
  std::vector<Image> shots;
  for (int i = 1; i <= 8; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "shot-%03d.png", i);
    fs::path p = dir / "screenshots" / file;
    ASSERT_TRUE(fs::exists(p)) << names[i - 1] << ": no " << p << "\n" << r.output;
    shots.push_back(test::readPng(p));
    EXPECT_EQ(shots.back().width, w);
    EXPECT_EQ(shots.back().height, h);
  }
  // The menu's fighters spar between the two menu shots, taken at the same
  // viewpoint: the middle of the ring, left of the panels, has changed.
  auto differIn = [](const Image& a, const Image& b, double x0, double y0, double x1, double y1) {
    size_t n = 0, all = 0;
    for (int y = static_cast<int>(y0 * a.height); y < static_cast<int>(y1 * a.height); y += 2)
      for (int x = static_cast<int>(x0 * a.width); x < static_cast<int>(x1 * a.width); x += 2, ++all) {
        const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
        n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
      }
    return static_cast<double>(n) / static_cast<double>(all);
  };
  EXPECT_GT(differIn(shots[1], shots[3], 0.35, 0.25, 0.6, 0.7), 0.01);
  // The settings screen differs from the menu behind it; the loading screen
  // and the fight from each other.
  EXPECT_GT(differIn(shots[1], shots[2], 0, 0, 1, 1), 0.05);
  EXPECT_GT(differIn(shots[6], shots[7], 0, 0, 1, 1), 0.3);
  // The level panel takes the play panel's place.
  EXPECT_GT(differIn(shots[4], shots[5], 0.5, 0.2, 1, 0.8), 0.01);
  std::printf("[figure] window %dx%d: screenshots in %s\n", w, h, (dir / "screenshots").c_str());
  if (!std::getenv("RR_KEEP_SHOTS")) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFrontEnd,
                         ::testing::Values(std::pair{1280, 720}, std::pair{854, 480}, std::pair{720, 1280}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace rr
