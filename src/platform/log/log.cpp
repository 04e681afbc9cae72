#include "platform/log/log.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "platform/core/time.h"
#include "platform/log/events.h"

namespace rr::log {
namespace {
bool gVerbose = false;
Sink gSink;
}  // namespace

void write(Level level, std::string_view line) {
  if (gSink) gSink(level, line);
  if (level == Level::Info && !gVerbose) return;
  const char* tag = level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
  std::fprintf(stderr, "ragdoll-ring: %s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

void setVerbose(bool on) { gVerbose = on; }

Sink setSink(Sink sink) {
  Sink old = std::move(gSink);
  gSink = std::move(sink);
  return old;
}

}  // namespace rr::log

namespace rr::events {
namespace {
std::ostream* gOut = nullptr;

void writeNumber(std::ostream& o, double d) {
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

void setStream(std::ostream* out) { gOut = out; }
bool enabled() { return gOut != nullptr; }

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
  *gOut << o.str();
  gOut->flush();
}

}  // namespace rr::events
