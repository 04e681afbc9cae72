/*
 * Writes a run's options and inputs as lines of text, and reads them back with strict checks. A
 * RecordingWriter is opened, given inputs in order of tick, then finished; a hash runs along with
 * the lines and ends up in the closing check line. parseRecording tests format, version line and
 * check sum before it reads the entries, and returns an empty string on success or the reason for
 * refusal. Both sides must agree on each line's form, so a change to recordingHeader or
 * recordingLine needs one in parseRecording too. contentFolderHash separately sums up a folder's
 * files.
 */
#include "app/recording.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "app/options.h"
#include "matchstate/bot_level.h"
#include "platform/input/input.h"

#include "platform/core/std_compat.h"

namespace rr {

namespace fs = std::filesystem;

namespace {

// The trailing space is part of the prefix; what follows it up to the newline is the format, so
// the first line reads "ragdoll-ring recording 1".
constexpr std::string_view kHeader = "ragdoll-ring recording ";
constexpr std::string_view kFormat = "1";
// These limits are applied on reading only. The writing functions do not test them, so an input
// beyond them would be written and then refused by parseRecording.
constexpr int kMaxScreen = 65536;
constexpr int kMaxPointerId = 1 << 20;
constexpr uint64_t kMaxStall = 1000000000ull;
// The window reports mouse moves and pointers in whole pixels of a screen
// at most kMaxScreen wide; a million is past any of them, and adding up
// moves that large can never reach an infinity.
constexpr float kMaxPixels = 1e6f;

// ---- strings and numbers ------------------------------------------------------

std::string escape(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string o;
  for (char ch : s) {
    // The cast matters where char is signed: a byte of 0x80 or more would be negative, pass the <=
    // 0x20 test and index hex out of range. As it is, such bytes are copied unchanged, so UTF-8
    // text stays readable. Spaces, control characters and % are encoded, which keeps a value one
    // word on one line: "a b%" becomes "a%20b%25".
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f || c == '%') {
      o += '%';
      o += hex[c >> 4];
      o += hex[c & 15];
    } else {
      o += ch;
    }
  }
  return o;
}

// Takes both cases, although escape writes capitals only; -1 marks anything that is not a hex
// digit.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The reverse of escape. On failure out holds the part decoded so far, so it is of use only when
// the result is true.
bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must exist: in "a%2" the % is at 1, and 1 + 2 reaches the size 3, so the value
    // is refused.
    if (i + 2 >= s.size()) return false;
    const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::string number(float v) {
  char buf[32];
  return std::string(buf, shortestFloat(buf, v));
}

bool readU64(std::string_view s, uint64_t& out) {
  // Allows one spelling per number: "0" passes, "007" does not. Signs are refused by from_chars
  // for an unsigned type. A 20-digit number can still be too large, and from_chars reports that as
  // an error.
  if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Comparing r.ptr with the end refuses trailing characters such as the x in "80x". The bounds lo
// and hi are inclusive, and out may already be overwritten when the range test fails.
bool readInt(std::string_view s, int& out, int lo, int hi) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= lo && out <= hi;
}

bool readFloat(std::string_view s, float& out) {
  if (s.empty()) return false;
  auto r = readDecimal(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out) && std::fabs(out) <= kMaxPixels;
}

// Fills the digits from the right and pads with zeros, so 255 gives "00000000000000ff".
// parseRecording compares the check sum as text, so both the fixed width and the lower case count.
std::string hex16(uint64_t v) {
  char buf[17];
  static const char* hex = "0123456789abcdef";
  for (int i = 15; i >= 0; --i) {
    buf[i] = hex[v & 15];
    v >>= 4;
  }
  buf[16] = '\0';
  return buf;
}

// Splits a line into its words (one space between words, none at the ends).
bool words(std::string_view line, std::vector<std::string_view>& out) {
  // The words are views into the line and stay valid only as long as its text does. A double,
  // leading or trailing space gives an empty word and fails, as does an empty line. After true
  // there is at least one word, so callers may read out[0].
  out.clear();
  size_t start = 0;
  for (;;) {
    size_t sp = line.find(' ', start);
    std::string_view w = line.substr(start, sp == std::string_view::npos ? std::string_view::npos : sp - start);
    if (w.empty()) return false;
    out.push_back(w);
    if (sp == std::string_view::npos) return true;
    start = sp + 1;
  }
}

// Meant for the three pointer kinds only; any other kind would come out as "up". recordingLine
// calls it from those cases alone.
const char* pointerWord(RecordedInput::Kind k) {
  switch (k) {
    case RecordedInput::Kind::PointerDown: return "down";
    case RecordedInput::Kind::PointerMove: return "move";
    default: return "up";
  }
}

// Makes a word from the file fit for a one-line message: at most 40 bytes, with each byte outside
// printable ASCII shown as a question mark. The dots are added only if something was cut.
std::string shownWord(std::string_view w) {
  std::string s(w.substr(0, 40));
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  return "'" + s + (w.size() > 40 ? "...'" : "'");
}

}  // namespace

// Passing an earlier result as h continues that hash: hashing "ab" and then "c" gives the same as
// hashing "abc". This lets the writer hash piece by piece while the reader hashes the text in one
// go. The cast keeps bytes of 0x80 and above from being sign-extended into the upper bits.
uint64_t fnv1a(std::string_view bytes, uint64_t h) {
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string contentFolderHash(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec).generic_string());
  // The directory iterator gives no fixed order, so without sorting the same folder could give
  // different hashes. The names are relative to dir and use forward slashes, so the place of the
  // folder does not count.
  std::sort(files.begin(), files.end());
  uint64_t h = fnv1a({});
  for (const std::string& f : files) {
    std::ifstream in(dir + "/" + f, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    h = fnv1a(f, h);
    // A zero byte after the name keeps name and contents apart: file "ab" holding "c" differs from
    // file "a" holding "bc". The length 1 is needed, because a view made from the literal alone
    // would be empty.
    h = fnv1a(std::string_view("\0", 1), h);
    h = fnv1a(bytes.str(), h);
    h = fnv1a(std::string_view("\0", 1), h);
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// ---- writing --------------------------------------------------------------------

std::string recordingHeader(const Recording& r) {
  // parseRecording wants the format on the first line and the version on the second. The other
  // entries may come in any order, but all before the first input.
  std::string s;
  s += std::string(kHeader) + std::string(kFormat) + "\n";
  s += "version " + escape(r.version) + "\n";
  s += "contenthash " + escape(r.contentHash) + "\n";
  s += "scene " + escape(r.scene) + "\n";
  s += "seed " + std::to_string(r.seed) + "\n";
  // Left out when empty, since "content-dir " with nothing behind it would be refused by words.
  // The same holds for keys and level.
  if (!r.contentDir.empty()) s += "content-dir " + escape(r.contentDir) + "\n";
  for (const std::string& set : r.sets) s += "set " + escape(set) + "\n";
  if (!r.keys.empty()) s += "keys " + escape(r.keys) + "\n";
  s += "ads " + escape(r.ads) + "\n";
  s += std::string("autoplay ") + (r.autoplay ? "1" : "0") + "\n";
  if (!r.level.empty()) s += "level " + escape(r.level) + "\n";
  size_t start = 0;
  // Writes one pref entry for each line of the preferences and skips empty lines. Reading puts a
  // newline after each, so "a=1\n\nb=2" comes back as "a=1\nb=2\n".
  while (start < r.prefs.size()) {
    size_t nl = r.prefs.find('\n', start);
    std::string_view line =
        std::string_view(r.prefs).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!line.empty()) s += "pref " + escape(line) + "\n";
    start = nl == std::string::npos ? r.prefs.size() : nl + 1;
  }
  return s;
}

// Gives the kind, the tick and then the fields of that kind, newline included. Key c going down at
// tick 150, which is 2.5 s at 60 ticks a second, is "key 150 down c".
std::string recordingLine(const RecordedInput& in) {
  const std::string t = std::to_string(in.tick);
  using K = RecordedInput::Kind;
  switch (in.kind) {
    case K::Size: return "size " + t + " " + std::to_string(in.width) + " " + std::to_string(in.height) + "\n";
    case K::Key: return "key " + t + (in.down ? " down " : " up ") + escape(in.key) + "\n";
    case K::ReleaseAll: return "release " + t + "\n";
    case K::Mouse: return "mouse " + t + " " + number(in.x) + " " + number(in.y) + "\n";
    case K::PointerDown:
    case K::PointerMove:
    case K::PointerUp:
      return "pointer " + t + " " + pointerWord(in.kind) + " " + std::to_string(in.id) + " " + number(in.x) + " " +
             number(in.y) + "\n";
    case K::Stall: return "stall " + t + " " + std::to_string(in.ticks) + "\n";
  }
  // Reached only if kind holds none of the listed values; the empty string then adds nothing to
  // the file.
  return "";
}

// Empties an existing file at the path and starts the hash afresh. If it fails the stream stays
// closed, and later calls to add do nothing.
bool RecordingWriter::open(const std::string& path, const Recording& header, std::string& error) {
  path_ = path;
  hash_ = fnv1a({});
  // Binary mode keeps newlines from being translated on platforms that do so; the check sum covers
  // the exact bytes of the file.
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) {
    error = "cannot write the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  writeLine(recordingHeader(header));
  return true;
}

// Everything before the check line has to go through here, or the hash would no longer match the
// file.
void RecordingWriter::writeLine(const std::string& line) {
  hash_ = fnv1a(line, hash_);
  out_ << line;
}

// Does not compare ticks: the caller must add inputs in rising or equal order, because
// parseRecording refuses a tick lower than the one before. Write errors are not reported here; the
// stream remembers them until finish.
void RecordingWriter::add(const RecordedInput& in) {
  if (out_.is_open()) writeLine(recordingLine(in));
}

bool RecordingWriter::finish(uint64_t endTick, int status, std::string& error) {
  if (!out_.is_open()) {
    error = "the recording " + path_ + " was not open";
    return false;
  }
  // The end line is part of the check sum, but the check line below bypasses writeLine because it
  // cannot cover itself.
  writeLine("end " + std::to_string(endTick) + " " + std::to_string(status) + "\n");
  out_ << "check " << hex16(hash_) << "\n";
  out_.flush();
  // Asked after the flush, since buffered lines may fail only when they are handed to the system.
  // The close is tested as well, as it can fail on its own.
  const bool written = out_.good();
  out_.close();
  if (!written || out_.fail()) {
    error = "cannot write the recording " + path_ + ": a write failed (disk full or the file is gone?)";
    return false;
  }
  return true;
}

// ---- reading --------------------------------------------------------------------

std::string parseRecording(std::string_view text, Recording& out) {
  // Clears what an earlier call left behind. After an error out may be partly filled, so use it
  // only when the returned string is empty.
  out = Recording{};
  if (text.substr(0, kHeader.size()) != kHeader) return "not a ragdoll-ring recording";
  // Lines, each ended by a newline.
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    // Requires a newline after the last line too. Together with the prefix test above, this means
    // lines has at least one element from here on.
    if (nl == std::string_view::npos) return "it ends in the middle of a line: the file was cut short";
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  // Checked before the version and the check sum, so that a recording in another format is
  // reported as such and not as damaged.
  const std::string_view format = lines[0].substr(kHeader.size());
  if (format != kFormat)
    return "a recording of format " + shownWord(format) + "; this program reads format " + std::string(kFormat);

  std::vector<std::string_view> w;
  // i counts from 0 and the message from 1, as editors do.
  auto at = [](size_t i) { return "line " + std::to_string(i + 1) + ": "; };
  if (lines.size() < 2 || !words(lines[1], w) || w.size() != 2 || w[0] != "version" || !unescape(w[1], out.version))
    return at(1) + "expected \"version BUILD\"";

  // The check sum covers every byte before the check line.
  const std::string_view last = lines.back();
  if (last.substr(0, 6) != "check ") return "it has no check line at its end: the file was cut short";
  // Takes off the last line and its newline. A check line has 6 + 16 = 22 characters, so in a text
  // of 100 bytes the sum covers the first 77.
  const size_t checkedBytes = text.size() - last.size() - 1;
  if (last.substr(6) != hex16(fnv1a(text.substr(0, checkedBytes))))
    return "its check sum does not match its contents: the file is damaged";

  bool inputs = false, ended = false, haveHash = false, haveScene = false, haveSeed = false;
  bool haveDir = false, haveKeys = false, haveAds = false, haveAutoplay = false, haveLevel = false;
  uint64_t lastTick = 0;
  std::string s;
  for (size_t i = 2; i + 1 < lines.size(); ++i) {
    const std::string where = at(i);
    if (!words(lines[i], w)) return where + "stray or missing space";
    const std::string_view k = w[0];
    if (ended) return where + "nothing may follow the end line but the check line";
    // Guards entries that may appear once and only ahead of the inputs. It marks the entry as seen
    // and returns an empty string if all is well.
    auto once = [&](bool& seen) {
      if (inputs) return where + std::string(k) + " after the first input";
      if (seen) return where + std::string(k) + " given twice";
      seen = true;
      return std::string();
    };
    auto oneString = [&](std::string& into) -> std::string {
      if (w.size() != 2 || !unescape(w[1], into)) return where + "expected \"" + std::string(k) + " VALUE\"";
      return {};
    };
    std::string err;
    if (k == "contenthash") {
      // The chain stops at the first error: oneString runs only if once returned nothing, and err
      // then holds the message to return. The entries below follow the same pattern.
      if (!(err = once(haveHash)).empty() || !(err = oneString(out.contentHash)).empty()) return err;
    } else if (k == "scene") {
      if (!(err = once(haveScene)).empty() || !(err = oneString(out.scene)).empty()) return err;
      if (out.scene.empty()) return where + "empty scene name";
    } else if (k == "seed") {
      if (!(err = once(haveSeed)).empty()) return err;
      if (w.size() != 2 || !readU64(w[1], out.seed)) return where + "bad seed";
    } else if (k == "content-dir") {
      if (!(err = once(haveDir)).empty() || !(err = oneString(out.contentDir)).empty()) return err;
    } else if (k == "keys") {
      if (!(err = once(haveKeys)).empty() || !(err = oneString(out.keys)).empty()) return err;
      try {
        // Run only to find errors; out.keys keeps the script as text.
        KeyScript::parse(out.keys);
      } catch (const std::invalid_argument& e) {
        return where + "bad key script: " + e.what();
      }
    } else if (k == "ads") {
      if (!(err = once(haveAds)).empty() || !(err = oneString(out.ads)).empty()) return err;
      if (out.ads != "demo" && out.ads != "none") return where + "ads must be demo or none";
    } else if (k == "autoplay") {
      if (!(err = once(haveAutoplay)).empty()) return err;
      if (w.size() != 2 || (w[1] != "0" && w[1] != "1")) return where + "autoplay must be 0 or 1";
      out.autoplay = w[1] == "1";
    } else if (k == "level") {
      if (!(err = once(haveLevel)).empty() || !(err = oneString(out.level)).empty()) return err;
      if (!botlevel::parse(out.level)) return where + "level must be easy, normal or hard";
    } else if (k == "set" || k == "pref") {
      // These two may be repeated, so they do not go through once, but they too must come before
      // the inputs. Overrides keep their order in the file.
      if (inputs) return where + std::string(k) + " after the first input";
      if (!(err = oneString(s)).empty()) return err;
      if (k == "set" && !isSetOverride(s))
        return where + "expected \"set OBJECT/PATH:Component.field=VALUE\", found " + shownWord(s);
      if (k == "set") out.sets.push_back(s);
      else out.prefs += s + "\n";
    } else if (k == "end") {
      int status = 0;
      if (w.size() != 3 || !readU64(w[1], out.endTick) || !readInt(w[2], status, 0, 255))
        return where + "expected \"end TICK STATUS\"";
      // An end at the same tick as the last input is allowed. Without inputs lastTick is 0, so any
      // end tick passes this test.
      if (out.endTick < lastTick) return where + "the end comes before the last input";
      if (out.endTick > kMaxRecordingTicks)
        return where + "end tick " + std::to_string(out.endTick) + " is past the longest run a recording holds (" +
               std::to_string(kMaxRecordingTicks) + " ticks, 24 hours)";
      out.status = status;
      ended = true;
    } else {
      // An input: KIND TICK ...
      RecordedInput in;
      // The tick is read before the kind is looked at, so an unknown word without a valid tick
      // gets this message and not "unknown entry".
      if (w.size() < 2 || !readU64(w[1], in.tick)) return where + "expected a tick after " + shownWord(k);
      // Equal ticks are fine: several inputs of one tick keep their order in the file.
      if (in.tick < lastTick) return where + "tick " + std::to_string(in.tick) + " comes before an earlier input's";
      using K = RecordedInput::Kind;
      const size_t n = w.size();
      if (k == "size") {
        in.kind = K::Size;
        if (n != 4 || !readInt(w[2], in.width, 1, kMaxScreen) || !readInt(w[3], in.height, 1, kMaxScreen))
          return where + "expected \"size TICK WIDTH HEIGHT\"";
      } else if (k == "key") {
        in.kind = K::Key;
        if (n != 4 || (w[2] != "down" && w[2] != "up") || !unescape(w[3], in.key) || in.key.empty())
          return where + "expected \"key TICK down|up NAME\"";
        if (!Input::isKeyName(in.key)) return where + "unknown key " + shownWord(in.key);
        in.down = w[2] == "down";
      } else if (k == "release") {
        in.kind = K::ReleaseAll;
        if (n != 2) return where + "expected \"release TICK\"";
      } else if (k == "mouse") {
        in.kind = K::Mouse;
        if (n != 4 || !readFloat(w[2], in.x) || !readFloat(w[3], in.y)) return where + "expected \"mouse TICK DX DY\"";
      } else if (k == "pointer") {
        // The word count is tested first, since the reads of w[3] to w[5] depend on it. The action
        // in w[2] is matched afterwards.
        if (n != 6 || !readInt(w[3], in.id, 0, kMaxPointerId) || !readFloat(w[4], in.x) || !readFloat(w[5], in.y))
          return where + "expected \"pointer TICK down|move|up ID X Y\"";
        if (w[2] == "down") in.kind = K::PointerDown;
        else if (w[2] == "move") in.kind = K::PointerMove;
        else if (w[2] == "up") in.kind = K::PointerUp;
        else return where + "expected \"pointer TICK down|move|up ID X Y\"";
      } else if (k == "stall") {
        in.kind = K::Stall;
        if (n != 3 || !readU64(w[2], in.ticks) || in.ticks == 0 || in.ticks > kMaxStall)
          return where + "expected \"stall TICK TICKS\"";
      } else {
        return where + "unknown entry " + shownWord(k);
      }
      // Ticks of play count from 1; tick 0 stands for the state before them, where only a size
      // entry may appear.
      if (in.tick == 0 && in.kind != K::Size) return where + "only the screen size comes before the first tick";
      lastTick = in.tick;
      // Ends the header: from now on the header entries, set and pref are refused.
      inputs = true;
      out.inputs.push_back(std::move(in));
    }
  }
  // Only these entries are required besides the version. If content-dir, keys, ads, autoplay or
  // level is absent, out keeps the value a fresh Recording has.
  if (!haveHash) return "no contenthash line";
  if (!haveScene) return "no scene line";
  if (!haveSeed) return "no seed line";
  if (!ended) return "no end line: the recorded run did not finish";
  return {};
}

}  // namespace rr
