// Fuzzes the command line: an input is the program's arguments, separated
// by NUL bytes. They are parsed as the program parses them; a --keys script
// that passes is played at every time it names; --set overrides that pass
// are applied to the Sandbox scene (its two fighters, their controls and
// samplers) and a second of it is run. A bad option must be one clean
// error line; a crash, a sanitizer report or a hang is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "app/options.h"
#include "app/runtime.h"
#include "fuzz_support.h"
#include "platform/input/input.h"

namespace {

std::string gData;

// Enough to make a --set take effect in the fighters' frame steps and
// physics, and a sampler line or two.
constexpr int kFrames = 70;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rr::fuzz::quietLog();
  gData = rr::fuzz::scratchDir() + "/data";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(data[i]);
    }
  }
  if (!cur.empty() || args.empty()) args.push_back(cur);

  rr::ParsedOptions p = rr::parseOptions(args);
  if (!p.error.empty()) {
    rr::fuzz::checkMessage("option", p.error);
    return 0;
  }
  const rr::RunOptions& o = p.run;
  if (!o.keys.empty()) {
    rr::KeyScript ks = rr::KeyScript::parse(o.keys);
    rr::Input::reset();
    std::vector<double> times{0};
    for (auto& press : ks.presses)
      for (double t : {press.from, press.to, std::nextafter(press.to, INFINITY)})
        if (t >= 0) times.push_back(t);
    std::sort(times.begin(), times.end());
    for (double t : times) {
      rr::Input::beginTick();
      ks.apply(t);
    }
    rr::Input::reset();
  }
  if (!o.sets.empty() && o.sets.size() <= 8) {
    rr::RunOptions run;
    run.headless = true;
    run.scene = "Sandbox";
    run.dataDir = gData;
    run.ads = "none";
    run.sets = o.sets;
    run.keys = o.keys;
    try {
      rr::Runtime rt(run);
      rt.runFrames(kFrames);
    } catch (const std::exception& e) {
      rr::fuzz::checkMessage("--set", e.what());
    }
  }
  return 0;
}
