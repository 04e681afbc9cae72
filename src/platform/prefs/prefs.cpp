#include "platform/prefs/prefs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/files/files.h"
#include "platform/log/events.h"
#include "platform/log/log.h"

namespace rr {

namespace fs = std::filesystem;

namespace {
constexpr const char* kHeader = "ragdoll-ring preferences 1";
// The game writes a few hundred bytes; a file far larger than that is not
// one of ours, and is not read at all.
constexpr size_t kMaxFileBytes = 1 << 20;

// One entry per line: KIND KEY VALUE, separated by white space (tabs when
// written; a hand edit with spaces reads as well). Keys are escaped so that
// any text (spaces, tabs, newlines) survives the line format.
std::string escape(std::string_view s) {
  std::string o;
  for (char c : s) {
    // The backslash must be escaped too, or a key holding a real backslash followed by s would
    // read back as a space.
    if (c == '\\') o += "\\\\";
    else if (c == ' ') o += "\\s";
    else if (c == '\t') o += "\\t";
    else if (c == '\n') o += "\\n";
    else if (c == '\r') o += "\\r";
    else o += c;
  }
  return o;
}

// Reverses escape(). Returns false on an unknown escape or a backslash at the very end; out then
// holds only the part decoded so far, so callers must drop it.
bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 's': out += ' '; break;
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: return false;
    }
  }
  return true;
}

// A key for a one-line message: control bytes shown as '?', long keys cut.
std::string clip(std::string_view key) {
  std::string out(key.substr(0, 40));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (key.size() > 40) out += "...";
  return out;
}

}  // namespace

Prefs& Prefs::get() {
  static Prefs p;
  return p;
}

std::string Prefs::defaultDir(std::string* why) {
  // The XDG rules: XDG_DATA_HOME counts only as an absolute path (empty or
  // relative, it is ignored), else ~/.local/share. A home folder that is not
  // an absolute path would put the store wherever the game was started.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/ragdoll-ring";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/ragdoll-ring";
  if (why) {
    // Quoted on the warning's one line: no line breaks, not too long.
    std::string quoted = home ? std::string(home).substr(0, 200) : "";
    for (char& c : quoted)
      if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
    *why = quoted.empty() ? "HOME is not set" : "HOME is not an absolute folder (" + quoted + ")";
  }
  return {};
}

void Prefs::open(const std::string& dir) {
  std::string why;
  std::string d = dir.empty() ? defaultDir(&why) : dir;
  if (d.empty()) {
    // No folder to keep the store in: the game runs with it in memory.
    openInMemory();
    log::warn("no folder for the preferences: " + why +
              "; the settings last for this run only (--data-dir DIR keeps them in DIR)");
    return;
  }
  std::error_code ec;
  fs::create_directories(d, ec);
  path_ = d + "/prefs.txt";
  entries_.clear();
  held_ = heldSave_ = false;  // a store opened anew holds nothing back
  heldEvents_.clear();
  ++changes_;
  inSync_ = false;
  warnedWrite_ = false;
  warnedRange_.clear();
  files::removeLeftoverTemporaries(path_);
  load();
}

void Prefs::openInMemory() {
  path_.clear();
  where_ = "preferences kept in memory";
  entries_.clear();
  held_ = heldSave_ = false;
  heldEvents_.clear();
  ++changes_;
  inSync_ = false;
  warnedRange_.clear();
}

void Prefs::openInMemory(std::string_view contents, std::string_view origin) {
  openInMemory();
  where_ = "preferences of " + std::string(origin);
  std::istringstream in{std::string(contents)};
  parse(in);
  ++changes_;
}

void Prefs::load() {
  where_ = "preferences file " + path_;
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;  // first launch: an empty store
  if (fs::is_directory(path_, ec)) {
    // Nothing can be written in its place either: one warning says both.
    warnedWrite_ = true;
    log::warn("preferences file " + path_ +
              " is a folder, not a file; every setting starts at its default and is kept for this run only");
    return;
  }
  std::string text, why;
  if (!files::readRegularFile(path_, kMaxFileBytes, text, why)) {
    log::warn("cannot read preferences file " + path_ + " (" + why + "); every setting starts at its default");
    return;
  }
  std::istringstream in(text);
  parse(in);
}

void Prefs::parse(std::istream& in) {
  std::string line;
  int bad = 0;
  // Keys given more than once (a hand edit): the last line of each counts.
  std::set<std::string, std::less<>> twice;
  bool first = true;
  while (std::getline(in, line)) {
    if (first) {
      first = false;
      if (line == kHeader || line == std::string(kHeader) + "\r") continue;
    }
    // Split into white-space separated words; blank lines and # notes are skipped.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
      size_t j = i;
      while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
      if (j > i) words.push_back(line.substr(i, j - i));
      i = j;
    }
    if (words.empty() || words[0][0] == '#') continue;
    std::string key;
    if (words.size() != 3 || !unescape(words[1], key) || key.empty()) {
      ++bad;
      continue;
    }
    const std::string& kind = words[0];
    const std::string& value = words[2];
    const char* s = value.c_str();
    char* end = nullptr;
    errno = 0;
    Entry e;
    if (kind == "int") {
      long v = std::strtol(s, &end, 10);
      if (errno || end == s || *end || v < INT32_MIN || v > INT32_MAX) {
        ++bad;
        continue;
      }
      e.i = static_cast<int>(v);
    } else if (kind == "float") {
      float v = std::strtof(s, &end);
      // Too large for a float, "nan" and "inf" are damage; a tiny
      // (subnormal) value is kept.
      if (!std::isfinite(v) || end == s || *end) {
        ++bad;
        continue;
      }
      e.isFloat = true;
      e.f = v;
    } else {
      ++bad;
      continue;
    }
    if (!entries_.insert_or_assign(key, e).second) twice.insert(key);
  }
  if (bad > 0)
    log::warn(where_ + " is damaged: " + std::to_string(bad) + " entr" + (bad == 1 ? "y" : "ies") +
              " ignored; the rest loaded");
  if (!twice.empty()) {
    std::string keys;
    for (const std::string& k : twice) {
      if (keys.size() > 120) {
        keys += ", ...";
        break;
      }
      keys += (keys.empty() ? "\"" : ", \"") + clip(k) + "\"";
    }
    log::warn(where_ + " holds " + (twice.size() == 1 ? "a key" : std::to_string(twice.size()) + " keys") +
              " more than once (" + keys + "); the last line of each is taken");
  }
}

std::string Prefs::contents() const {
  std::string data = std::string(kHeader) + "\n";
  char buf[64];
  for (auto& [k, e] : entries_) {
    // Nine significant digits bring back the same float: 0.1f is written as 0.100000001.
    if (e.isFloat) std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(e.f));
    else std::snprintf(buf, sizeof buf, "%d", e.i);
    data += (e.isFloat ? "float\t" : "int\t") + escape(k) + "\t" + buf + "\n";
  }
  return data;
}

void Prefs::save() {
  if (path_.empty()) return;
  if (held_) {
    inSync_ = false;
    heldSave_ = true;
    return;
  }
  const std::string data = contents();
  // A new file beside the old one, renamed over it: a crash at any moment
  // leaves either the old or the new file, and a failed write keeps the old.
  std::string why;
  inSync_ = files::writeFileAtomically(path_, data, why);
  if (!inSync_ && !warnedWrite_) {
    warnedWrite_ = true;
    log::warn("cannot write preferences to " + path_ + " (" + why + "); settings are kept for this run only");
  }
}

int Prefs::getInt(std::string_view key, int def) const {
  auto it = entries_.find(key);
  return it == entries_.end() || it->second.isFloat ? def : it->second.i;
}

float Prefs::getFloat(std::string_view key, float def) const {
  auto it = entries_.find(key);
  return it == entries_.end() || !it->second.isFloat ? def : it->second.f;
}

void Prefs::warnRefused(std::string_view key, std::string_view what) const {
  if (!warnedRange_.insert(std::string(key)).second) return;
  log::warn(where_ + ": " + std::string(what));
}

void Prefs::warnOutOfRange(std::string_view key, const std::string& value, const std::string& range) const {
  warnRefused(key, "\"" + clip(key) + "\" holds " + value + ", outside " + range + "; it reads as its default");
}

int Prefs::getInt(std::string_view key, int def, int lo, int hi) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.isFloat) return def;
  int v = it->second.i;
  // Both bounds are allowed. A value outside them stays in the map and in the file; only this read
  // gives def, which is not itself checked.
  if (v >= lo && v <= hi) return v;
  warnOutOfRange(key, std::to_string(v), std::to_string(lo) + " to " + std::to_string(hi));
  return def;
}

float Prefs::getFloat(std::string_view key, float def, float lo, float hi) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.isFloat) return def;
  float v = it->second.f;
  if (v >= lo && v <= hi) return v;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%g to %g", static_cast<double>(lo), static_cast<double>(hi));
  char val[32];
  std::snprintf(val, sizeof val, "%.9g", static_cast<double>(v));
  warnOutOfRange(key, val, buf);
  return def;
}

bool Prefs::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

bool Prefs::holds(std::string_view key, const Entry& e) const {
  auto it = entries_.find(key);
  if (it == entries_.end() || it->second.isFloat != e.isFloat) return false;
  // Floats bit for bit: -0 and 0 are written differently.
  return e.isFloat ? std::memcmp(&it->second.f, &e.f, sizeof e.f) == 0 : it->second.i == e.i;
}

void Prefs::setInt(std::string_view key, int value) {
  Entry e;
  e.i = value;
  const bool unchanged = inSync_ && holds(key, e);
  entries_[std::string(key)] = e;
  ++changes_;
  warnedRange_.erase(std::string(key));
  if (!unchanged) save();
  emitWrite(key, e);
}

void Prefs::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    log::warn("preferences: refused a non-finite value for \"" + std::string(key) + "\"; it keeps its value");
    return;
  }
  Entry e;
  e.isFloat = true;
  e.f = value;
  const bool unchanged = inSync_ && holds(key, e);
  entries_[std::string(key)] = e;
  ++changes_;
  warnedRange_.erase(std::string(key));
  if (!unchanged) save();
  emitWrite(key, e);
}

void Prefs::emitWrite(std::string_view key, const Entry& e) {
  if (held_) heldEvents_.push_back({false, -1, std::string(key), e});
  else if (e.isFloat) events::emit("pref", {{"key", std::string(key)}, {"value", e.f}});
  else events::emit("pref", {{"key", std::string(key)}, {"value", e.i}});
}

void Prefs::deleteAll() {
  entries_.clear();
  ++changes_;
  save();
  if (held_) heldEvents_.push_back({true, -1, {}, {}});
  else emitErased(-1);
}

void Prefs::emitErased(int kept) {
  if (kept < 0) events::emit("prefsErased");
  else events::emit("prefsErased", {{"kept", kept}});
}

void Prefs::holdWrites() {
  if (held_) return;
  held_ = true;
  heldSave_ = false;
  heldFrom_ = entries_;
  heldInSync_ = inSync_;
}

void Prefs::releaseWrites() {
  if (!held_) return;
  held_ = false;
  heldFrom_.clear();
  if (heldSave_) save();
  heldSave_ = false;
  std::vector<HeldEvent> lines;
  lines.swap(heldEvents_);
  for (const HeldEvent& h : lines) {
    if (h.erased) emitErased(h.kept);
    else emitWrite(h.key, h.value);
  }
}

void Prefs::dropHeldWrites() {
  if (!held_) return;
  held_ = false;
  heldSave_ = false;
  entries_ = std::move(heldFrom_);
  heldFrom_.clear();
  heldEvents_.clear();
  inSync_ = heldInSync_;
  warnedRange_.clear();
  ++changes_;
}

void Prefs::deleteAllBut(const std::vector<std::string>& keep) {
  int kept = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (std::find(keep.begin(), keep.end(), it->first) != keep.end()) {
      ++kept;
      ++it;
    } else {
      it = entries_.erase(it);
    }
  }
  ++changes_;
  save();
  if (held_) heldEvents_.push_back({true, kept, {}, {}});
  else emitErased(kept);
}

}  // namespace rr
