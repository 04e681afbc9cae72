// Command-line options of the ragdoll-ring program.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "app/runtime.h"

namespace rr {

struct ParsedOptions {
  RunOptions run;
  bool help = false;
  bool version = false;
  std::string error;  // one line; non-empty means exit status 2
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
const char* usageText();

// A value the parser could not check on its own turned out bad when the run
// was set up (an unknown --scene, a --set naming nothing): exit status 2.
class OptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Scripted key presses: "c@2.5-8,w@3.0-3.1,escape@9". A range holds the key
// from the first to the second game time; a single time is one tick down.
struct KeyScript {
  struct Press {
    std::string key;
    double from = 0, to = -1;  // to < 0: a single tick at `from`
    bool fired = false;
  };
  std::vector<Press> presses;
  // Throws std::invalid_argument with a one-line message.
  static KeyScript parse(const std::string& script);
  // Feeds the input for the tick whose game time is `t`.
  void apply(double t);
};

}  // namespace rr
