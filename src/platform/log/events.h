// The event stream of --events: one JSON object per line with "ev", "frame"
// and "t" (game time) and the event's own fields.
//
//   events::emit("fighter", {{"name", "Tov_BodyP1"}, {"head", headPos}});
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/vec.h"

namespace rr::events {

using Value = std::variant<std::string, double, int, bool, Vec3>;
struct Field {
  std::string key;
  Value value;
  Field(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
  Field(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
  Field(std::string k, double v) : key(std::move(k)), value(v) {}
  Field(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
  Field(std::string k, int v) : key(std::move(k)), value(v) {}
  Field(std::string k, bool v) : key(std::move(k)), value(v) {}
  Field(std::string k, Vec3 v) : key(std::move(k)), value(v) {}
};

// Where events go; nullptr (the default) writes nothing. Setting a stream
// clears a failure seen on the last one.
void setStream(std::ostream* out);
bool enabled();
void emit(std::string_view ev, std::initializer_list<Field> fields = {});
// True once a line could not be written whole (a full disk, a device that
// takes nothing): the stream a run promised is cut short, and the run
// reports it and ends. The reason is the system's ("No space left on
// device").
bool failed();
const std::string& failureReason();

}  // namespace rr::events
