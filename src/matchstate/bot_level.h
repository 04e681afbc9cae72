// The computer fighter's level: how well the brain that drives it fights.
// EASY is the first brain the game had (botControl); NORMAL and HARD are
// brains of their own (BoxerBrain) on the same body and the same press
// handlers, with more craft and no more strength. The player chooses it after
// ONE PLAYER; it is a player setting, stored under "whatlevel", kept for PLAY
// AGAIN and every launch. This is the one place that reads and writes it.
#pragma once

#include <optional>
#include <string_view>

namespace rr {

enum class BotLevel { Easy = 1, Normal = 2, Hard = 3 };

namespace botlevel {

// The stored level (NORMAL when none is stored, or a damaged value).
BotLevel stored();
void store(BotLevel level);

// "EASY", "NORMAL", "HARD": as the menus and the loading screen show it.
const char* displayName(BotLevel level);
// "easy", "normal", "hard": as the command line and the statistics name it.
const char* optionName(BotLevel level);
// The level an option names (its optionName), or nothing.
std::optional<BotLevel> parse(std::string_view name);

}  // namespace botlevel
}  // namespace rr
