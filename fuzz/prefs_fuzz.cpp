// Fuzzes the preferences file: an input is the file as a player's disk might
// hold it. The store opens it, the game's keys are read as the game reads
// them, one is written, and the store is opened again: the file the store
// wrote must load with no warning and give every key the value read before.
// A crash, a sanitizer report or a file the store cannot read back is a
// finding.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frame/prefkeys.h"
#include "fuzz_support.h"
#include "platform/log/events.h"

namespace {

std::string gDir;
int gWarnings = 0;

struct Snapshot {
  int ints[6];
  float floats[3];
  bool operator==(const Snapshot& o) const {
    return std::memcmp(ints, o.ints, sizeof ints) == 0 && std::memcmp(floats, o.floats, sizeof floats) == 0;
  }
};

Snapshot read() {
  using namespace rr::prefkeys;
  return {{whatplayer.read(), roundint.read(), score1int.read(), score2int.read(), Whowin.read(), soundOnOffInt.read()},
          {whatmusic.read(), whatspeed.read(), whatmass.read()}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rr::log::setSink([](rr::log::Level level, std::string_view line) {
    rr::fuzz::checkMessage("preferences", line);
    if (level == rr::log::Level::Warning) ++gWarnings;
  });
  rr::log::setStderr(false);
  rr::events::setStream(nullptr);
  gDir = rr::fuzz::scratchDir() + "/prefs";
  std::filesystem::create_directories(gDir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rr::fuzz::writeFile(gDir + "/prefs.txt", std::string_view(reinterpret_cast<const char*>(data), size));
  rr::Prefs& p = rr::Prefs::get();
  gWarnings = 0;
  p.open(gDir);
  Snapshot before = read();
  // A write makes the store save the whole file anew.
  p.setInt("fuzzed", 1);
  gWarnings = 0;
  p.open(gDir);
  const int loadWarnings = gWarnings;  // (a value out of its key's range warns when read, not here)
  Snapshot after = read();
  if (loadWarnings != 0 || !(after == before) || p.getInt("fuzzed", 0) != 1) {
    std::fprintf(stderr, "fuzz: the store did not read back the file it wrote (%d warnings)\n", loadWarnings);
    std::abort();
  }
  p.openInMemory();
  return 0;
}
