// The diagnostic log: one line per message on stderr (warnings and errors
// always; info lines with --verbose), and to any sink a test installs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rr::log {

enum class Level { Info, Warning, Error };

void write(Level level, std::string_view line);
inline void info(std::string_view line) { write(Level::Info, line); }
inline void warn(std::string_view line) { write(Level::Warning, line); }
inline void error(std::string_view line) { write(Level::Error, line); }

// Whether a line of this level goes anywhere (a sink, or stderr): a line
// that costs work to make can be skipped when nobody would read it.
bool heard(Level level);

void setVerbose(bool on);
// Whether lines also go to stderr (on by default; fuzz targets turn it off
// and read every line through a sink).
void setStderr(bool on);
// Receives every line; returns the previous sink. Pass {} to remove.
using Sink = std::function<void(Level, std::string_view)>;
Sink setSink(Sink sink);

}  // namespace rr::log
