// The game program with its window: no display, screenshots offscreen and
// under a private Xvfb, the fighters' colours where they stand, and one real
// key press through X (xdotool) that moves Red.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "window_support.h"

namespace rr {
namespace {

namespace fs = std::filesystem;
using test::Blob;
using test::findColour;

int lineCount(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\n';
  return n + (!s.empty() && s.back() != '\n');
}

TEST(WindowProgram, WithNoDisplayItSaysSoInOneLineAndExitsTwo) {
  test::RunResult r = test::runGameWithoutDisplay("--frames 5");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_EQ(lineCount(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  // Headless runs need no display at all.
  EXPECT_EQ(test::runGameWithoutDisplay("--headless --frames 5").status, 0);
}

// A start refused after the window opened (and the sound device began to
// open beside it) ends as a headless one does: one line, status 2.
TEST(WindowProgram, AStartRefusedAfterTheWindowOpenedEndsInOneLineWithStatus2) {
  fs::path dir = test::scratchDir("refused");
  for (const char* bad : {"--scene Nowhere", "--scene Sandbox --set Nope:RigidBody.mass=2"}) {
    SCOPED_TRACE(bad);
    test::RunResult r = test::runGameWithoutDisplay(std::string(bad) + " --frames 5 --data-dir " +
                                                        test::quote((dir / "data").string()) + " --screenshot " +
                                                        test::quote((dir / "shot.png").string()),
                                                    "SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(lineCount(r.output), 1) << r.output;
  }
  fs::remove_all(dir);
}

TEST(WindowProgram, AScreenshotThatCannotBeWrittenStopsTheRunAtOnce) {
  test::RunResult r = test::runGameWithoutDisplay("--frames 5 --screenshot /nonexistent-folder/shot.png");
  EXPECT_NE(r.status, 0) << r.output;
  EXPECT_EQ(lineCount(r.output), 1) << r.output;
  EXPECT_NE(r.output.find("/nonexistent-folder"), std::string::npos) << r.output;
}

// A screenshot written at the end of a run that the disk cannot take (here a
// file size limit, which fails the same way) is one error line and a
// failed run, and leaves no half-written file.
TEST(WindowProgram, AScreenshotThatCannotBeSavedAtTheEndFailsTheRun) {
  fs::path dir = test::scratchDir("screenshot_full_disk");
  fs::path shot = dir / "shot.png";
  // 8 blocks of 512 bytes: room for the preferences, not for a frame.
  test::RunResult r = test::runShell(
      "trap '' XFSZ; ulimit -f 8; exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
      test::quote(RR_BINARY) + " --data-dir " + test::quote((dir / "data").string()) +
      " --frames 3 --size 640x360 --screenshot " + test::quote(shot.string()));
  EXPECT_EQ(r.status, 1) << r.output;
  // (The graphics driver may complain of the limit too, in its own words.)
  size_t errors = 0;
  for (size_t at = r.output.find("ragdoll-ring: error: "); at != std::string::npos;
       at = r.output.find("ragdoll-ring: error: ", at + 1))
    ++errors;
  EXPECT_EQ(errors, 1u) << r.output;
  EXPECT_NE(r.output.find("ragdoll-ring: error: screenshot " + shot.string()), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("File too large"), std::string::npos) << r.output;
  EXPECT_FALSE(fs::exists(shot));
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.path().filename() != "data";
  EXPECT_EQ(files, 0u) << "nothing half-written is left beside it";
  fs::remove_all(dir);
}

// The render test scene's stand-in fighters: Red left of the middle, Blue
// right. The region leaves out the corner posts in the fighters' colours.
void expectFightersOf(const Image& img, double redX, double blueX) {
  Blob red = findColour(img, test::isRed, 0.3, 0.2, 0.7, 0.7);
  Blob blue = findColour(img, test::isBlue, 0.3, 0.2, 0.7, 0.7);
  double area = static_cast<double>(img.width) * img.height;
  ASSERT_GT(red.count, 0.004 * area) << "too little red";
  ASSERT_GT(blue.count, 0.004 * area) << "too little blue";
  EXPECT_NEAR(red.cx, redX, 0.05);
  EXPECT_NEAR(blue.cx, blueX, 0.05);
}

TEST(WindowProgram, AScreenshotWithNoDisplayRendersOffscreenAtTheAskedSize) {
  // Desktop GL 3.3 core, then the OpenGL ES 3.0 context phones and browsers
  // give: the shaders must keep to what both accept.
  for (const char* gl : {"", "es"}) {
    SCOPED_TRACE(*gl ? "OpenGL ES" : "desktop GL");
    fs::path dir = test::scratchDir(std::string("offscreen") + gl);
    fs::path shot = dir / "shot.png";
    test::RunResult r = test::runGameWithoutDisplay(
        "--scene RenderTest --frames 20 --size 854x480 --verbose --screenshot " + test::quote(shot.string()),
        *gl ? "RR_GL=es" : "");
    ASSERT_EQ(r.status, 0) << r.output;
    if (*gl) {
      EXPECT_NE(r.output.find("OpenGL ES 3"), std::string::npos) << r.output;
    }
    EXPECT_NE(r.output.find("offscreen"), std::string::npos) << r.output;
    Image img = test::readPng(shot);
    ASSERT_EQ(img.width, 854);
    ASSERT_EQ(img.height, 480);
    expectFightersOf(img, 0.37, 0.63);
    fs::remove_all(dir);
  }
}

TEST(WindowProgram, AScreenshotUnderXvfbComesFromARealWindow) {
  if (!test::haveProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = test::scratchDir("xvfb");
  fs::path shot = dir / "shot.png";
  test::RunResult r = test::runUnderXvfb(
      test::quote(RR_BINARY) + " --scene RenderTest --frames 20 --verbose --screenshot " + test::quote(shot.string()));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("offscreen"), std::string::npos) << r.output;
  Image img = test::readPng(shot);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  expectFightersOf(img, 0.37, 0.63);
  // The window's picture is read before it is shown (a shown buffer holds
  // nothing defined): the same frames drawn offscreen, which never swaps,
  // give the same picture pixel for pixel.
  fs::path offscreen = dir / "offscreen.png";
  r = test::runGameWithoutDisplay("--scene RenderTest --frames 20 --size 1280x720 --screenshot " +
                                  test::quote(offscreen.string()));
  ASSERT_EQ(r.status, 0) << r.output;
  Image off = test::readPng(offscreen);
  ASSERT_EQ(off.width, img.width);
  ASSERT_EQ(off.height, img.height);
  EXPECT_TRUE(off.rgba == img.rgba);
  fs::remove_all(dir);
}

TEST(WindowProgram, TheWindowResizesAndF11FillsTheScreen) {
  if (!test::haveProgram("xvfb-run") || !test::haveProgram("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool missing";
  fs::path dir = test::scratchDir("resize");
  fs::path resized = dir / "resized.png", full = dir / "full.png";
  // Long enough for xdotool to find the window and act while it is open on a
  // fast machine too (a fight frame of the render test scene takes a few
  // milliseconds: 90 frames were over before the resize came).
  std::string game = test::quote(RR_BINARY) + " --scene RenderTest --frames 400 --screenshot ";
  std::string find =
      "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Ragdoll Ring' | head -n1); "
      "[ -n \"$win\" ] || exit 3; sleep 0.5; ";
  std::string script = game + test::quote(resized.string()) + " & pid=$!; " + find +
                       "xdotool windowsize \"$win\" 1000 600; wait $pid || exit 4; " + game +
                       test::quote(full.string()) + " & pid=$!; " + find +
                       "xdotool mousemove --window \"$win\" 100 100 key --window \"$win\" F11; wait $pid || exit 5";
  test::RunResult r = test::runUnderXvfb("timeout 120 sh -c " + test::quote(script));
  ASSERT_EQ(r.status, 0) << r.output;
  Image a = test::readPng(resized), b = test::readPng(full);
  EXPECT_EQ(a.width, 1000);
  EXPECT_EQ(a.height, 600);
  EXPECT_EQ(b.width, 1600);  // the private X server's screen
  EXPECT_EQ(b.height, 900);
  // The view keeps its proportions: the fighters stay where they were.
  expectFightersOf(a, 0.37, 0.63);
  expectFightersOf(b, 0.37, 0.63);
  fs::remove_all(dir);
}

// Red's and Blue's torsos and gloves in a Sandbox frame: the middle of the
// screen, clear of the HUD along the top and bottom edges and of the ring's
// red and blue side ropes.
Blob sandboxRed(const Image& img) { return findColour(img, test::isRed, 0.25, 0.15, 0.75, 0.8); }
Blob sandboxBlue(const Image& img) { return findColour(img, test::isBlue, 0.25, 0.15, 0.75, 0.8); }

TEST(WindowProgram, TheSandboxScreenshotShowsRedLeftAndBlueRightStanding) {
  if (!test::haveProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path dir = test::scratchDir("sandbox");
  fs::path shot = dir / "shot.png";
  test::RunResult r = test::runUnderXvfb(test::quote(RR_BINARY) + " --scene Sandbox --frames 180 --screenshot " +
                                         test::quote(shot.string()));
  ASSERT_EQ(r.status, 0) << r.output;
  Image img = test::readPng(shot);
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  Blob red = sandboxRed(img), blue = sandboxBlue(img);
  ASSERT_GT(red.count, 1000);
  ASSERT_GT(blue.count, 1000);
  EXPECT_LT(red.cx, 0.5);
  EXPECT_GT(blue.cx, 0.5);
  EXPECT_LT(red.cx + 0.05, blue.cx);
  // Standing: the coloured torso is well above the middle of the frame's
  // fighter band and taller than wide.
  EXPECT_LT(red.cy, 0.55);
  EXPECT_LT(blue.cy, 0.55);
  EXPECT_GT(red.height, red.width);
  EXPECT_GT(blue.height, blue.width);
  fs::remove_all(dir);
}

TEST(WindowProgram, HoldingCOrTheWalkButtonOnTheRealWindowWalksRed) {
  if (!test::haveProgram("xvfb-run") || !test::haveProgram("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool missing";
  fs::path dir = test::scratchDir("keys");
  fs::path still = dir / "still.png", keyed = dir / "keyed.png", clicked = dir / "clicked.png";
  // Three runs of the same length on one X server: one left alone; one where
  // xdotool finds the window, puts the pointer on it (keys go to the window
  // under the pointer) and holds "c", Red's walk forward, to the end; one
  // where it holds the left mouse button on Red's forward button (the HUD's
  // WalkRight, centred 186 px from the left and 74 px from the bottom): a
  // press needs the window on screen, where a held key is picked up when the
  // window gets the focus. The runs are on the fixed frame clock of
  // screenshots, so a slow machine walks Red just as far.
  std::string game = test::quote(RR_BINARY) + " --scene Sandbox --frames 240 --screenshot ";
  auto drive = [&](const fs::path& shot, const std::string& actions) {
    return game + test::quote(shot.string()) +
           " & pid=$!; "
           "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Ragdoll Ring' | head -n1); "
           "[ -n \"$win\" ] || { kill $pid; exit 3; }; sleep 0.5; " +
           actions + "; wait $pid || exit 4; ";
  };
  std::string script = game + test::quote(still.string()) + " || exit 1; " +
                       drive(keyed, "xdotool mousemove --window \"$win\" 640 300 keydown --window \"$win\" c") +
                       drive(clicked, "xdotool mousemove --window \"$win\" 186 646 mousedown 1");
  test::RunResult r = test::runUnderXvfb("timeout 180 sh -c " + test::quote(script));
  ASSERT_EQ(r.status, 0) << r.output;
  Blob before = sandboxRed(test::readPng(still));
  ASSERT_GT(before.count, 1000);
  // A slow build (the sanitizers) holds the key from an earlier frame, and
  // Red may have shoved Blue as far as the east ropes: look for Red up to
  // the right edge (only blue ropes and Blue's buttons there, below 0.8).
  auto walkedRed = [](const Image& img) { return findColour(img, test::isRed, 0.25, 0.15, 0.97, 0.8); };
  // Forward for Red is +x, to the right on screen.
  for (const fs::path& shot : {keyed, clicked}) {
    SCOPED_TRACE(shot.filename().string());
    Blob after = walkedRed(test::readPng(shot));
    ASSERT_GT(after.count, 500);
    EXPECT_GT(after.cx, before.cx + 0.03) << "Red stayed at " << before.cx << " -> " << after.cx;
  }
  fs::remove_all(dir);
}

TEST(WindowProgram, HoldingCForThreeSecondsInARealWindowWalksRedAMetreAtWhateverFrameRate) {
  if (!test::haveProgram("xvfb-run") || !test::haveProgram("xdotool")) GTEST_SKIP() << "xvfb-run or xdotool missing";
  fs::path dir = test::scratchDir("realclock");
  fs::path events = dir / "events.jsonl";
  // The real clock this time: the window runs as fast as this machine draws
  // (well below 60 frames a second on a software renderer), and the game
  // still ticks 60 times a second of real time.
  std::string script = test::quote(RR_BINARY) + " --scene Sandbox --seconds 9 --size 1280x720 --verbose --events " +
                       test::quote(events.string()) +
                       " & pid=$!; "
                       "win=$(timeout 30 xdotool search --sync --onlyvisible --name 'Ragdoll Ring' | head -n1); "
                       "[ -n \"$win\" ] || { kill $pid; exit 3; }; sleep 1; "
                       "xdotool mousemove --window \"$win\" 640 300 keydown --window \"$win\" c; sleep 3; "
                       "xdotool keyup --window \"$win\" c; wait $pid || exit 4";
  test::RunResult r = test::runUnderXvfb("timeout 120 sh -c " + test::quote(script));
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(events);
  double first = 0, farthest = -1e9;
  bool any = false;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"ev\":\"fighter\"") == std::string::npos || line.find("Tov_BodyP1") == std::string::npos) continue;
    size_t at = line.find("\"root\":[");
    ASSERT_NE(at, std::string::npos) << line;
    double x = std::stod(line.substr(at + 8));
    if (!any) first = x;
    any = true;
    farthest = std::max(farthest, x);
  }
  ASSERT_TRUE(any) << r.output;
  unsigned long long frames = 0;
  double ms = 0;
  size_t w = r.output.find("window: ");
  while (w != std::string::npos &&
         std::sscanf(r.output.c_str() + w, "window: %llu frames, render %lf", &frames, &ms) != 2)
    w = r.output.find("window: ", w + 1);
  std::printf(
      "[figure] real window: %llu frames in 9 s of game time (%.1f a second, render %.1f ms); Red walked %.2f m\n",
      frames, static_cast<double>(frames) / 9.0, ms, farthest - first);
  fs::remove_all(dir);
  // Past a third of a second a frame the game slows down on purpose (at most
  // 20 ticks a frame) rather than jump: a machine that loaded cannot show
  // the real clock at work.
  if (ms > 250) GTEST_SKIP() << "the machine is too busy to keep the real clock: " << ms << " ms a frame";
  EXPECT_GT(farthest - first, 1.0) << r.output;
}

}  // namespace
}  // namespace rr
