// Helpers of the window tests: running the game program (on its own, with no
// display, or under a private Xvfb), reading the screenshots it writes and
// judging their colours.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/internal/image.h"

namespace rr::test {

inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

inline bool haveProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct RunResult {
  int status = -1;     // exit status, or -1 when the program did not exit normally
  std::string output;  // stdout and stderr together
};

// Runs a shell command line; the output is collected through a file.
inline RunResult runShell(const std::string& cmd) {
  RunResult r;
  std::string out = std::filesystem::temp_directory_path() / ("rr_window_out_" + std::to_string(getpid()) + ".txt");
  int rc = std::system((cmd + " >" + quote(out) + " 2>&1").c_str());
  if (rc != -1 && WIFEXITED(rc)) r.status = WEXITSTATUS(rc);
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  r.output = ss.str();
  std::filesystem::remove(out);
  return r;
}

// The game program with these arguments and no display at all; `env` adds
// variables ("RR_GL=es").
inline RunResult runGameWithoutDisplay(const std::string& args, const std::string& env = "") {
  return runShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + env + " " + quote(RR_BINARY) + " " + args);
}

// A command line run under its own Xvfb server. xvfb-run -a takes the first
// display without a lock file, so tests starting at the same moment can
// take the same one: the loser's command may then run against no server or
// another test's (its game drawing off screen, its xdotool waiting for a
// window that never comes). So each test starts its search at a display
// number of its own (from its process id), and a run whose server did not
// start or could not be reached is tried again. The X authority file is one
// of ours (in a folder this removes), so xvfb-run makes no folder of its
// own: its removal at the end failed now and then on a loaded machine
// (status 5, "problem while cleaning up temporary directory").
inline RunResult runUnderXvfb(const std::string& script) {
  char folder[] = "/tmp/rr_xauth_XXXXXX";
  if (!mkdtemp(folder)) return RunResult{-1, "runUnderXvfb: no folder for the X authority file"};
  const std::string auth = std::string(folder) + "/Xauthority";
  std::ofstream(auth).close();
  RunResult r;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const int first = 100 + static_cast<int>((getpid() * 37 + attempt * 211) % 3000);
    // A session bus that cannot be reached, so SDL's D-Bus client fails at
    // once instead of forking dbus-launch: under the sanitizers that fork's
    // child could inherit an allocator lock another thread held and spin on
    // it for ever, and the game waited for it with no window.
    r = runShell(
        "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/rr-bus "
        "xvfb-run -n " +
        std::to_string(first) + " -a -f " + quote(auth) + " -s '-screen 0 1600x900x24' sh -c " + quote(script));
    if (r.output.find("Xvfb failed to start") == std::string::npos &&
        r.output.find("Server is already active") == std::string::npos &&
        r.output.find("an't open display") == std::string::npos)
      break;
    usleep(static_cast<useconds_t>(200000 * (attempt + 1) + getpid() % 7 * 50000));
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return r;
}

// A fresh folder for one test's files.
inline std::filesystem::path scratchDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("rr_window_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Colour classes of a fighter on screen: clearly red or clearly blue.
inline bool isRed(const uint8_t* p) { return p[0] > 120 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
inline bool isBlue(const uint8_t* p) { return p[2] > 120 && p[2] > 2 * p[0] && p[2] > 1.6 * p[1]; }

struct Blob {
  int count = 0;
  double cx = 0, cy = 0;  // centroid, fractions of the image
  double sx = 0, sy = 0;  // standard deviations in pixels
  // Spread between the 10th and 90th percentiles in pixels: a standing
  // figure is taller than wide, whatever specks lie around it.
  double width = 0, height = 0;
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Pixels of one colour class inside a region given in fractions of the image.
template <class Pred>
Blob findColour(const Image& img, Pred pred, double x0, double y0, double x1, double y1) {
  Blob b;
  double sxx = 0, syy = 0;
  std::vector<int> xs, ys;
  int ax = static_cast<int>(x0 * img.width), bx = static_cast<int>(x1 * img.width);
  int ay = static_cast<int>(y0 * img.height), by = static_cast<int>(y1 * img.height);
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x)
      if (pred(img.pixel(x, y))) {
        ++b.count;
        b.cx += x;
        b.cy += y;
        xs.push_back(x);
        ys.push_back(y);
        sxx += static_cast<double>(x) * x;
        syy += static_cast<double>(y) * y;
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
  if (b.count) {
    double mx = b.cx / b.count, my = b.cy / b.count;
    b.sx = std::sqrt(std::max(0.0, sxx / b.count - mx * mx));
    b.sy = std::sqrt(std::max(0.0, syy / b.count - my * my));
    auto spread = [](std::vector<int>& v) {
      std::sort(v.begin(), v.end());
      return static_cast<double>(v[v.size() * 9 / 10] - v[v.size() / 10]);
    };
    b.width = spread(xs);
    b.height = spread(ys);
    b.cx = mx / img.width;
    b.cy = my / img.height;
  }
  return b;
}

inline Image readPng(const std::filesystem::path& path) {
  Image img;
  std::string err;
  EXPECT_TRUE(loadPng(path.string(), img, err)) << err;
  return img;
}

}  // namespace rr::test
