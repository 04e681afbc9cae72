// ragdoll-ring: the game. Parses the options, sets up the engine and runs the
// build order (or the given scene) until the window closes or a stop option says.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runtime.h"
#include "platform/log/events.h"
#include "platform/window/window.h"

namespace {
// An error is one line on stderr, whatever text it quotes: line breaks
// become spaces and a runaway message is cut.
void printError(const char* what) {
  std::string line = what;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  if (line.size() > 2000) line = line.substr(0, 2000) + "...";
  std::fprintf(stderr, "ragdoll-ring: %s\n", line.c_str());
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  rr::ParsedOptions p = rr::parseOptions(args);
  if (p.help || p.version) {
    if (p.help) std::fputs(rr::usageText(), stdout);
    else std::printf("ragdoll-ring %s (build %s)\n", rr::programVersion(), rr::programBuildId());
    // The text asked for must arrive whole (a full disk, a closed device).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      printError(
          (std::string("cannot write the ") + (p.help ? "help text: " : "version: ") + std::strerror(errno)).c_str());
      return 1;
    }
    return 0;
  }
  if (!p.error.empty()) {
    printError(p.error.c_str());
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
    runtime.finishEvents();
    return status;
  } catch (const rr::NoDisplayError& e) {
    printError(e.what());
    return 2;
  } catch (const rr::OptionError& e) {
    printError(e.what());
    return 2;
  } catch (const std::exception& e) {
    printError(e.what());
    return 1;
  }
}
