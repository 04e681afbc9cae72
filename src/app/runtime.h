// A running game: registry, content, preferences, physics and the frame loop,
// set up from the program's options. main() runs one; tests and benchmarks
// make their own (one at a time: the engine is a singleton).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/register.h"
#include "platform/core/engine.h"

namespace rr {

struct KeyScript;

struct RunOptions {
  bool headless = true;
  int fps = 60;                   // display rate of the fixed clock (headless, screenshots)
  std::string scene;              // empty: first of the build order
  std::optional<double> seconds;  // stop after this much game time
  std::optional<int64_t> frames;  // stop after this many displayed frames
  uint64_t seed = 1;
  std::string dataDir;            // preferences folder; empty: XDG default
  std::vector<std::string> sets;  // OBJECT/PATH:Component.field=VALUE
  std::string keys;               // scripted key presses, "c@2.5-8,w@3"
  std::string eventsPath;         // "" none, "-" stdout
  std::string contentDir;         // empty: the source tree's content/
  std::string screenshot;         // PNG written at exit (window runs)
  std::string ads = "none";       // advertising service: none | demo
  int width = 1280, height = 720;
  bool verbose = false;
  // Computer brains steer the fighters a person would; a run that starts in
  // a fight scene plays a fresh match of that scene's mode.
  bool autoplay = false;
  // "easy", "normal" or "hard": the computer fighter's level, stored at the
  // start as the menu stores its choice ("" leaves the stored level).
  std::string level;
  std::string until;       // "" | "winner" | "fight": end the run there (status 0)
  std::string recordPath;  // write a recording of the run here
  std::string replayPath;  // play this recording again (its options replace the above)
};

// The build id of this program: a hash of its sources. Recordings carry it.
const char* programBuildId();
// The program's version, the package's ("0.1.0").
const char* programVersion();

class Runtime {
 public:
  // Throws std::runtime_error with a one-line message on bad content or options.
  explicit Runtime(RunOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Engine& engine() { return Engine::get(); }
  const RunOptions& options() const { return opts_; }
  // One displayed frame of the fixed clock (1 / fps of real time; in a
  // window, the measured time): the game ticks it produced, then the render.
  void frame();
  void frame(const std::function<bool()>& stopBefore);
  void runFrames(int64_t n);
  // Runs ticks until game time has advanced by `s` seconds (ending on the tick
  // that gets there, whatever the display rate).
  void runSeconds(double s);
  // Runs until --seconds / --frames / --until says stop, or the window
  // closes (a replay: until its recorded last tick), then saves the
  // screenshot. Returns the exit status; throws std::runtime_error when the
  // event stream could not be written.
  int run();
  // The same loop one displayed frame at a time, for a loop that is not
  // ours (the browser calls the game once per display refresh): step()
  // runs the next frame and returns true, or returns false when the run
  // should stop; then endRun() saves the screenshot and gives the status
  // run() would have returned. run() is `while (step()) {}` then endRun().
  bool step();
  int endRun();
  // The game closes: every component's quit step, once (the destructor
  // does it when this was not called), so what they store comes before
  // the run's last event line.
  void quit();
  // Ends the run with `status`, after quit(): writes the recording's end
  // (throws std::runtime_error when the recording could not be written).
  // Returns the status to exit with (a replay's is the recorded run's).
  int finish(int status);
  // Ends the event stream (after its "exit" line): everything written and
  // closed, or std::runtime_error saying why not.
  void finishEvents();
  // Applies an OBJECT/PATH:Component.field=VALUE override now.
  void set(const std::string& setting);

 private:
  std::string eventsFailure() const;
  struct Impl;
  RunOptions opts_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
