/*
 * Writes two separate outputs: log lines for people and JSON event lines for programs. log::write
 * gives each line to the sink, if one is set, and then to stderr if the settings let it through.
 * events::emit builds a whole line in memory, stamps it with the current frame and game time, and
 * sends it to the stream given to setStream. After a failed write it sends nothing more until
 * setStream is called again.
 */
#include "platform/log/log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "platform/core/time.h"
#include "platform/log/events.h"

namespace rr::log {
namespace {
bool gVerbose = false;
bool gStderr = true;
Sink gSink;
}  // namespace

void write(Level level, std::string_view line) {
  // The sink gets the line whole and unaltered, whatever the verbose and stderr settings; the cut
  // and the newline replacement below affect stderr only.
  if (gSink) gSink(level, line);
  if (!gStderr || (level == Level::Info && !gVerbose)) return;
  const char* tag = level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
  // One message, one line, whatever text it quotes.
  std::string text(line.substr(0, 2000));
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  if (line.size() > 2000) text += "...";
  std::fprintf(stderr, "ragdoll-ring: %s%s\n", tag, text.c_str());
}

// Mirrors the conditions in write, so a change to one needs the same change in the other.
bool heard(Level level) { return gSink || (gStderr && (level != Level::Info || gVerbose)); }

void setVerbose(bool on) { gVerbose = on; }
void setStderr(bool on) { gStderr = on; }

// Returns the sink it replaces, so a caller can put it back later.
Sink setSink(Sink sink) {
  Sink old = std::move(gSink);
  gSink = std::move(sink);
  return old;
}

}  // namespace rr::log

namespace rr::events {
namespace {
std::ostream* gOut = nullptr;
bool gFailed = false;
std::string gFailure;

void writeNumber(std::ostream& o, double d) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(d)) {
    o << "null";
    return;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", d);
  o << buf;
}

void writeString(std::ostream& o, std::string_view s) {
  o << '"';
  for (char c : s) {
    switch (c) {
      case '"': o << "\\\""; break;
      case '\\': o << "\\\\"; break;
      case '\n': o << "\\n"; break;
      case '\t': o << "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          o << buf;
        } else {
          o << c;
        }
    }
  }
  o << '"';
}
}  // namespace

void setStream(std::ostream* out) {
  gOut = out;
  gFailed = false;
  gFailure.clear();
}
bool enabled() { return gOut != nullptr; }
bool failed() { return gFailed; }
const std::string& failureReason() { return gFailure; }

void emit(std::string_view ev, std::initializer_list<Field> fields) {
  if (!gOut) return;
  std::ostringstream o;
  o << "{\"ev\":";
  writeString(o, ev);
  o << ",\"frame\":" << Time::frameCount() << ",\"t\":";
  writeNumber(o, Time::timeAsDouble());
  for (const Field& f : fields) {
    o << ',';
    writeString(o, f.key);
    o << ':';
    std::visit(
        [&o](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::string>) writeString(o, v);
          else if constexpr (std::is_same_v<V, bool>) o << (v ? "true" : "false");
          else if constexpr (std::is_same_v<V, int>) o << v;
          else if constexpr (std::is_same_v<V, double>) writeNumber(o, v);
          else {
            o << '[';
            writeNumber(o, v.x);
            o << ',';
            writeNumber(o, v.y);
            o << ',';
            writeNumber(o, v.z);
            o << ']';
          }
        },
        f.value);
  }
  o << "}\n";
  if (gFailed) return;  // the stream is cut short already; the run is ending
  // Cleared so that an error left by an earlier call is not reported as the reason for this one.
  errno = 0;
  *gOut << o.str();
  // Flushing each line makes a full disk show up at this event instead of at a later one, when the
  // buffer fills.
  gOut->flush();
  if (!*gOut) {
    gFailed = true;
    gFailure = errno ? std::strerror(errno) : "the stream took no more";
  }
}

}  // namespace rr::events
