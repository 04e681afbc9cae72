// ragdoll-ring: the game. Parses the options, sets up the engine and runs the
// build order (or the given scene) until the window closes or a stop option says.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runtime.h"
#include "platform/log/events.h"
#include "platform/window/main_loop.h"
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
  auto guarded = [](const auto& what) -> int {
    try {
      return what();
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
  };
  // The run lives as long as the loop does: in a browser that is past the
  // end of main().
  struct Run {
    std::unique_ptr<rr::Runtime> runtime;
    int failure = 0;  // the status of an error out of a frame
  };
  auto run = std::make_shared<Run>();
  if (int status = guarded([&] {
        run->runtime = std::make_unique<rr::Runtime>(p.run);
        return 0;
      }))
    return status;
  return rr::runMainLoop(
      !p.run.headless,
      [run, guarded] {
        bool more = false;
        run->failure = guarded([&] {
          more = run->runtime->step();
          return 0;
        });
        return more && run->failure == 0;
      },
      [run, guarded] {
        int status = run->failure;
        if (status == 0) {
          status = guarded([&] {
            rr::Runtime& rt = *run->runtime;
            int s = rt.endRun();
            rt.quit();
            s = rt.finish(s);
            // The last line of the event stream: where and when the run stopped.
            rr::events::emit("exit", {{"status", s}});
            rt.finishEvents();
            return s;
          });
        }
        run->runtime.reset();
        return status;
      });
}
