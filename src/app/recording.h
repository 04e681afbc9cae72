// A recorded run (--record FILE, --replay FILE): everything the program needs
// to play a run again tick for tick — the build that made it, the options
// that shape the game, the stored preferences it started from and every
// input that reached its ticks (keys, mouse moves, pointer events, window
// size changes, stalled frames), each with the tick that took it in.
//
// The file is text, one entry a line, words separated by one space; strings
// are written with %XX for spaces, '%' and control bytes:
//
//   ragdoll-ring recording 1
//   version 3f9c0a51d2e4b7c8         build id of the program
//   contenthash 9a1b...              hash of the content folder it ran
//   scene 2_twoPlayer                the run's options (content-dir, set,
//   seed 7                           keys, ads, autoplay as given)
//   autoplay 1
//   level hard                       --level, when it was given
//   pref int%09whatplayer%092        a line of the preferences store at the start
//   size 0 1280 720                  the UI's screen size (tick 0: before the first scene)
//   key 181 down c                   a key queued for tick 181
//   release 240                      every key released (the window lost the focus)
//   mouse 300 0.5 -1.2               mouse axes moved
//   pointer 400 down 0 88.5 640      pointer id 0 went down at (88.5, 640)
//   stall 512 4                      four ticks of real time dropped before tick 512
//   end 5400 0                       the last tick and the exit status
//   check 8c1d2e3f4a5b6c7d           FNV-1a 64 of every byte above this line
//
// What the reader takes is what a run can have written: the options as the
// command line takes them (a --keys script that parses, --set overrides of
// the form OBJECT/PATH:Component.field=VALUE), key names the keyboard has,
// mouse moves and pointer positions within a million pixels, and an end
// tick no earlier than the last input and no later than kMaxRecordingTicks
// (a replay always ends).
//
// The reader is a pure function of the text (no global state), so a fuzz
// target can call it on any bytes.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The longest run a recording holds: 24 hours of play (60 ticks a second).
// A recorded run stops there (status 1, with a line saying so), and a
// recording whose end lies beyond is refused.
constexpr uint64_t kMaxRecordingTicks = 60ull * 60 * 60 * 24;

struct RecordedInput {
  enum class Kind { Size, Key, ReleaseAll, Mouse, PointerDown, PointerMove, PointerUp, Stall };
  Kind kind = Kind::Key;
  uint64_t tick = 0;          // the tick that takes it in (0: before the first scene loads)
  std::string key;            // Key: the game's key name
  bool down = false;          // Key: pressed or released
  int id = 0;                 // pointers: the pointer's id
  float x = 0, y = 0;         // pointers: window pixels; Mouse: the axes' deltas
  int width = 0, height = 0;  // Size
  uint64_t ticks = 0;         // Stall: ticks of real time dropped
};

struct Recording {
  std::string version;      // build id of the program that made it
  std::string contentHash;  // of the content folder it ran
  // Options that shape the game.
  std::string scene;
  uint64_t seed = 1;
  std::string contentDir;  // empty: the program's own content
  std::vector<std::string> sets;
  std::string keys;
  std::string ads = "none";
  bool autoplay = false;
  std::string level;  // --level as given ("" none)
  // The stored preferences at the start, in the store's file form.
  std::string prefs;
  std::vector<RecordedInput> inputs;  // in the order they were queued
  uint64_t endTick = 0;
  int status = 0;
};

// Reads a recording. Returns "" when the text is a whole, undamaged
// recording, else one line saying what is wrong ("line 12: bad tick 'x'").
// `out.version` is filled as soon as the version line is read, even when a
// later line is damaged, so a caller can tell a file of another build first.
std::string parseRecording(std::string_view text, Recording& out);

// The lines of a recording as the writer puts them (without the newline).
std::string recordingHeader(const Recording& r);  // every line before the inputs
std::string recordingLine(const RecordedInput& in);

// FNV-1a, 64 bits: the check sum of a recording and the content hash.
uint64_t fnv1a(std::string_view bytes, uint64_t h = 0xcbf29ce484222325ull);
// A hash of every file of a content folder (paths and bytes), so that a
// recording is only played on the content it was made with.
std::string contentFolderHash(const std::string& dir);

// Writes a recording as the run goes: the header at the start, each input as
// it is queued, the end and the check sum at the end. Every write is checked;
// finish() says whether the whole file reached the disk.
class RecordingWriter {
 public:
  // False (with a reason) when the file cannot be created.
  bool open(const std::string& path, const Recording& header, std::string& error);
  bool isOpen() const { return out_.is_open(); }
  void add(const RecordedInput& in);
  // Writes the end and the check sum and closes the file; false (with a
  // reason) when any write failed.
  bool finish(uint64_t endTick, int status, std::string& error);

 private:
  void writeLine(const std::string& line);
  std::ofstream out_;
  std::string path_;
  uint64_t hash_ = 0;
};

}  // namespace rr
