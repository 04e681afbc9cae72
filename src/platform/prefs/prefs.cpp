#include "platform/prefs/prefs.h"

#include <fcntl.h>
#include <unistd.h>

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

#include "platform/log/events.h"
#include "platform/log/log.h"

namespace rr {

namespace fs = std::filesystem;

namespace {
constexpr const char* kHeader = "ragdoll-ring preferences 1";

// One entry per line: KIND KEY VALUE, separated by white space (tabs when
// written; a hand edit with spaces reads as well). Keys are escaped so that
// any text (spaces, tabs, newlines) survives the line format.
std::string escape(std::string_view s) {
  std::string o;
  for (char c : s) {
    if (c == '\\') o += "\\\\";
    else if (c == ' ') o += "\\s";
    else if (c == '\t') o += "\\t";
    else if (c == '\n') o += "\\n";
    else if (c == '\r') o += "\\r";
    else o += c;
  }
  return o;
}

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

bool writeAll(int fd, const std::string& data) {
  size_t off = 0;
  while (off < data.size()) {
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

Prefs& Prefs::get() {
  static Prefs p;
  return p;
}

std::string Prefs::defaultDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/ragdoll-ring";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/ragdoll-ring";
}

void Prefs::open(const std::string& dir) {
  std::string d = dir.empty() ? defaultDir() : dir;
  std::error_code ec;
  fs::create_directories(d, ec);
  path_ = d + "/prefs.txt";
  entries_.clear();
  warnedWrite_ = false;
  load();
}

void Prefs::openInMemory() {
  path_.clear();
  entries_.clear();
}

void Prefs::openInMemory(std::string_view contents) {
  openInMemory();
  std::istringstream in{std::string(contents)};
  parse(in, "preferences of the recording");
}

void Prefs::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;  // first launch: an empty store
  std::ifstream in;
  if (fs::is_regular_file(path_, ec)) in.open(path_);
  if (!in.is_open()) {
    log::warn("cannot read preferences file " + path_ + "; every setting starts at its default");
    return;
  }
  parse(in, "preferences file " + path_);
}

void Prefs::parse(std::istream& in, const std::string& where) {
  std::string line;
  int bad = 0;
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
      // Too large for a float is damage; a tiny (subnormal) value is kept.
      bool overflow = errno == ERANGE && std::isinf(v);
      if (overflow || end == s || *end) {
        ++bad;
        continue;
      }
      e.isFloat = true;
      e.f = v;
    } else {
      ++bad;
      continue;
    }
    entries_[key] = e;
  }
  if (bad > 0)
    log::warn(where + " is damaged: " + std::to_string(bad) + " entr" + (bad == 1 ? "y" : "ies") +
              " ignored; the rest loaded");
}

std::string Prefs::contents() const {
  std::string data = std::string(kHeader) + "\n";
  char buf[64];
  for (auto& [k, e] : entries_) {
    if (e.isFloat) std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(e.f));
    else std::snprintf(buf, sizeof buf, "%d", e.i);
    data += (e.isFloat ? "float\t" : "int\t") + escape(k) + "\t" + buf + "\n";
  }
  return data;
}

void Prefs::save() {
  if (path_.empty()) return;
  const std::string data = contents();
  // Write a new file beside the old one and rename it over: a crash at any
  // moment leaves either the old or the new file.
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && writeAll(fd, data) && ::fsync(fd) == 0;
  if (fd >= 0) ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(tmp.c_str(), path_.c_str()) == 0;
  if (ok) {
    std::string dir = fs::path(path_).parent_path().string();
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  } else {
    ::unlink(tmp.c_str());
    if (!warnedWrite_) {
      warnedWrite_ = true;
      log::warn("cannot write preferences to " + path_ + ": " + std::strerror(errno) +
                "; settings are kept for this run only");
    }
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

bool Prefs::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

void Prefs::setInt(std::string_view key, int value) {
  Entry e;
  e.i = value;
  entries_[std::string(key)] = e;
  save();
  events::emit("pref", {{"key", std::string(key)}, {"value", value}});
}

void Prefs::setFloat(std::string_view key, float value) {
  Entry e;
  e.isFloat = true;
  e.f = value;
  entries_[std::string(key)] = e;
  save();
  events::emit("pref", {{"key", std::string(key)}, {"value", value}});
}

void Prefs::deleteAll() {
  entries_.clear();
  save();
  events::emit("prefsErased");
}

}  // namespace rr
