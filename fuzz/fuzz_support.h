// Helpers the fuzz targets share: a scratch folder for the files an input
// becomes, and the rule every error message keeps (one short line, in the
// game's words), checked on each message an input draws out.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/log.h"

namespace rr::fuzz {

// A folder of its own for this fuzzing process, removed at exit: in memory
// (/dev/shm) where there is one, since inputs write files (preferences are
// synced to disk on every write) thousands of times a second.
inline const std::string& scratchDir() {
  static std::string dir = [] {
    std::error_code ec;
    std::string base = std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string t = base + "/rr-fuzz-XXXXXX";
    std::vector<char> tmpl(t.begin(), t.end());
    tmpl.push_back('\0');
    if (!mkdtemp(tmpl.data())) std::abort();
    std::string d = tmpl.data();
    static std::string forCleanup = d;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(forCleanup, ec);
    });
    return d;
  }();
  return dir;
}

inline void writeFile(const std::string& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

// An error the program would print: one line, not a runaway, and not a
// library's own message (those name no file and no field). Input quoted in
// a message can hold any text, so only a message that starts as a
// library's does counts.
inline void checkMessage(std::string_view what, std::string_view msg) {
  bool bad = msg.empty() || msg.size() > 4000 || msg.find('\n') != std::string_view::npos;
  for (std::string_view raw : {"[json.exception", "filesystem error", "basic_string", "vector::", "map::at", "stoi",
                               "stod", "std::"})
    bad = bad || msg.substr(0, raw.size()) == raw;
  if (!bad) return;
  std::fprintf(stderr, "fuzz: a %.*s message breaks the rule (one short line in the game's words): %.*s\n",
               static_cast<int>(what.size()), what.data(), static_cast<int>(std::min<size_t>(msg.size(), 4000)),
               msg.data());
  std::abort();
}

// Log lines are checked the same way, and kept off the fuzzer's output.
inline void quietLog() {
  log::setSink([](log::Level, std::string_view line) { checkMessage("log", line); });
  log::setStderr(false);
}

}  // namespace rr::fuzz
