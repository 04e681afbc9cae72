// Fuzzes the recording reader (--replay FILE): an input is a recording as a
// damaged disk or a careless hand might leave it. The first byte chooses how
// the rest is read: as the whole file, or as a file without its check line,
// which the target then adds with the right sum (so that the fuzzer reaches
// the lines past the sum, which a damaged file seldom does).
//
// A crash, a sanitizer report or an error that is not one short line is a
// finding; so is a recording the reader takes whole that, written again by
// the recorder and read back, does not come out the same.
//
// A recording the reader takes is then replayed as --replay plays it: made
// the recording of this build on the game's own content (its build id and
// content hash put right, its content folder the game's), cut to its first
// kReplayTicks ticks, and run headless to its end. Every error it draws out
// (a scene the content lacks, a --set naming nothing, the physics breaking
// down) must be one short line as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/content_dir.h"
#include "app/recording.h"
#include "app/runtime.h"
#include "fuzz_support.h"

namespace {

std::string gFile, gReplay, gContentHash;

// Two seconds of play: enough for a scene's start, the key script's first
// presses and the recorded inputs of those ticks, and cheap enough to run
// for every recording the reader takes.
constexpr uint64_t kReplayTicks = 120;

std::string checkLine(std::string_view body) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "check %016llx\n", static_cast<unsigned long long>(rr::fnv1a(body)));
  return buf;
}

// The recording as the recorder writes it, read back from its file.
std::string rewrite(const rr::Recording& r) {
  rr::RecordingWriter w;
  std::string why;
  if (!w.open(gFile, r, why)) {
    std::fprintf(stderr, "fuzz: the recorder could not write its file: %s\n", why.c_str());
    std::abort();
  }
  for (const rr::RecordedInput& in : r.inputs) w.add(in);
  if (!w.finish(r.endTick, r.status, why)) {
    std::fprintf(stderr, "fuzz: the recorder could not finish its file: %s\n", why.c_str());
    std::abort();
  }
  std::ifstream in(gFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plays a recording the reader took, as --replay does, bounded.
void replay(rr::Recording r) {
  r.version = rr::programBuildId();
  r.contentHash = gContentHash;
  r.contentDir.clear();
  r.endTick = std::min(r.endTick, kReplayTicks);
  std::erase_if(r.inputs, [&r](const rr::RecordedInput& in) { return in.tick > r.endTick; });
  {
    rr::RecordingWriter w;
    std::string why;
    if (!w.open(gReplay, r, why)) std::abort();
    for (const rr::RecordedInput& in : r.inputs) w.add(in);
    if (!w.finish(r.endTick, r.status, why)) std::abort();
  }
  rr::RunOptions o;
  o.replayPath = gReplay;
  try {
    rr::Runtime rt(o);
    const int status = rt.run();
    rt.quit();
    if (rt.finish(status) != r.status) {
      std::fprintf(stderr, "fuzz: a replay did not end with the recorded status\n");
      std::abort();
    }
  } catch (const std::exception& e) {
    rr::fuzz::checkMessage("replay", e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rr::fuzz::quietLog();
  gFile = rr::fuzz::scratchDir() + "/run.rec";
  gReplay = rr::fuzz::scratchDir() + "/replay.rec";
  gContentHash = rr::contentFolderHash(rr::findContentDir(""));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) text += checkLine(text);

  rr::Recording r;
  const std::string err = rr::parseRecording(text, r);
  if (!err.empty()) {
    rr::fuzz::checkMessage("recording", err);
    return 0;
  }
  // Taken whole: what the recorder writes of it must read back as the same
  // recording, and write out as the same bytes.
  const std::string once = rewrite(r);
  rr::Recording again;
  const std::string err2 = rr::parseRecording(once, again);
  if (!err2.empty()) {
    std::fprintf(stderr, "fuzz: a recording the reader took, written again, does not read back: %s\n", err2.c_str());
    std::abort();
  }
  if (rewrite(again) != once) {
    std::fprintf(stderr, "fuzz: a recording written again and read back comes out different\n");
    std::abort();
  }
  replay(r);
  return 0;
}
