// ragdoll-ring: the game. Parses the options, sets up the engine and runs the
// build order (or the given scene) until the window closes or a stop option says.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runtime.h"
#include "platform/log/events.h"
#include "platform/window/window.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  rr::ParsedOptions p = rr::parseOptions(args);
  if (p.help) {
    std::fputs(rr::usageText(), stdout);
    return 0;
  }
  if (p.version) {
    std::printf("ragdoll-ring build %s\n", rr::programBuildId());
    return 0;
  }
  if (!p.error.empty()) {
    std::fprintf(stderr, "ragdoll-ring: %s\n", p.error.c_str());
    return 2;
  }
  // Errors reach here as one line: a bad option value (status 2), or bad
  // content or a failure while running (status 1).
  try {
    rr::Runtime runtime(p.run);
    int status = runtime.run();
    runtime.quit();
    status = runtime.finish(status);
    // The last line of the event stream: where and when the run stopped.
    rr::events::emit("exit", {{"status", status}});
    // A stream that lost lines (a full disk) is no record of the run.
    if (!runtime.eventsWritten()) {
      std::fprintf(stderr, "ragdoll-ring: cannot write events to %s: a write failed\n", p.run.eventsPath.c_str());
      return 1;
    }
    return status;
  } catch (const rr::NoDisplayError& e) {
    std::fprintf(stderr, "ragdoll-ring: %s\n", e.what());
    return 2;
  } catch (const rr::OptionError& e) {
    std::fprintf(stderr, "ragdoll-ring: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ragdoll-ring: %s\n", e.what());
    return 1;
  }
}
