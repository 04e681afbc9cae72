/*
 * Turns a level into its names and a name back into a level, both from one table, and keeps the
 * level in the preferences as the enum's number.
 */
#include "matchstate/bot_level.h"

#include "frame/prefkeys.h"

namespace rr::botlevel {

namespace {
struct Names {
  BotLevel level;
  const char* display;
  const char* option;
};
constexpr Names kNames[] = {
    {BotLevel::Easy, "EASY", "easy"}, {BotLevel::Normal, "NORMAL", "normal"}, {BotLevel::Hard, "HARD", "hard"}};

const Names& of(BotLevel level) {
  for (const Names& n : kNames)
    if (n.level == level) return n;
  // Row 1 is NORMAL, so a number cast to the enum that matches no row still gets names.
  return kNames[1];
}
}  // namespace

BotLevel stored() { return static_cast<BotLevel>(prefkeys::whatlevel.read()); }
void store(BotLevel level) { prefkeys::whatlevel.write(static_cast<int>(level)); }

const char* displayName(BotLevel level) { return of(level).display; }
const char* optionName(BotLevel level) { return of(level).option; }

std::optional<BotLevel> parse(std::string_view name) {
  for (const Names& n : kNames)
    if (name == n.option) return n.level;
  return std::nullopt;
}

}  // namespace rr::botlevel
