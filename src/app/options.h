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
// Whether a --set value has the form OBJECT/PATH:Component.field=VALUE.
bool isSetOverride(const std::string& setting);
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
  // Feeds the input for the tick whose game time is `t` (ticks come in
  // order of time: a range once over stays over).
  void apply(double t);

 private:
  // A cursor over the presses in order of their start, so a tick looks only
  // at the presses that have begun and not yet ended, however long the
  // script (a fight of many minutes is thousands of presses).
  void prepare();
  size_t prepared_ = 0;            // presses.size() the cursor was made for
  std::vector<std::string> keys_;  // each key once, in order of first mention
  std::vector<size_t> keyOf_;      // press -> its key in keys_
  std::vector<size_t> byStart_;    // presses in order of `from`
  size_t next_ = 0;                // first of byStart_ not yet begun
  std::vector<size_t> begun_;      // begun and not yet over
  std::vector<char> held_;         // per key, this tick
};

}  // namespace rr
