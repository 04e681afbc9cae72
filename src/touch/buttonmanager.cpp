/*
 * Turns callbacks bound by name into presses and releases on the right player's fighter. One table
 * pairs the names with a player and a control; reflect expands it at compile time into two
 * handlers a row, which read their row back and call press or release. Both of those look the
 * fighter up through fighterOf, and release also swaps attack buttons if onStart read mode 2.
 */
#include "touch/buttonmanager.h"

#include <utility>

#include "fighter/botController.h"
#include "matchstate/match_record.h"

namespace rr {

namespace {

// The sixteen handlers content binds the buttons to, by name: each
// player's walk and attack buttons, pressed and released.
struct Handler {
  const char* down;
  const char* up;
  int player;
  FightControl control;
};
constexpr Handler kHandlers[] = {
    {"left1PressDown", "left1PressUp", 1, FightControl::WalkLeft},
    {"right1PressDown", "right1PressUp", 1, FightControl::WalkRight},
    {"attackL1PressDown", "attackL1PressUp", 1, FightControl::PunchLeft},
    {"attackR1PressDown", "attackR1PressUp", 1, FightControl::PunchRight},
    {"left2PressDown", "left2PressUp", 2, FightControl::WalkLeft},
    {"right2PressDown", "right2PressUp", 2, FightControl::WalkRight},
    {"attackL2PressDown", "attackL2PressUp", 2, FightControl::PunchLeft},
    {"attackR2PressDown", "attackR2PressUp", 2, FightControl::PunchRight},
};

// Each player's left- and right-attack buttons.
constexpr SceneObject* buttonmanager::*kAttackButtons[2][2] = {
    {&buttonmanager::l1attack, &buttonmanager::r1attack},
    {&buttonmanager::l2attack, &buttonmanager::r2attack},
};

}  // namespace

void buttonmanager::onStart() { whatPlayer = matchrecord::mode(); }

// A number other than 1 or 2 gives null, and a fighter may be unset too, so callers test the
// result.
TovController* buttonmanager::fighterOf(int player) const {
  return player == 1 ? tovPlayer1 : player == 2 ? tovPlayer2 : nullptr;
}

void buttonmanager::press(int player, FightControl control) {
  if (TovController* f = fighterOf(player)) f->press(player, control, true);
}

// Two-player hand-over after an attack release: its button hides, the
// other arm's shows.
void buttonmanager::release(int player, FightControl control) {
  if (TovController* f = fighterOf(player)) f->press(player, control, false);
  const bool attack = control == FightControl::PunchLeft || control == FightControl::PunchRight;
  // The swap does not depend on a fighter being set. The player check keeps the row index below
  // within the table's two rows.
  if (!attack || whatPlayer != 2 || (player != 1 && player != 2)) return;
  const auto& buttons = kAttackButtons[player - 1];
  const bool left = control == FightControl::PunchLeft;
  // For player 2 letting go of PunchLeft, l2attack is switched off and r2attack on; an unset
  // button is skipped.
  if (SceneObject* from = this->*buttons[left ? 0 : 1]) from->setActive(false);
  if (SceneObject* to = this->*buttons[left ? 1 : 0]) to->setActive(true);
}

// The row is a template argument because the handler takes no parameters: each row needs a
// function of its own to know its player and control.
template <size_t Row>
void buttonmanager::pressHandler() {
  press(kHandlers[Row].player, kHandlers[Row].control);
}
template <size_t Row>
void buttonmanager::releaseHandler() {
  release(kHandlers[Row].player, kHandlers[Row].control);
}

template <size_t... Rows>
void buttonmanager::reflectHandlers(Reflect<buttonmanager>& r, std::index_sequence<Rows...>) {
  ((r.method(kHandlers[Rows].down, &buttonmanager::pressHandler<Rows>),
    r.method(kHandlers[Rows].up, &buttonmanager::releaseHandler<Rows>)),
   ...);
}

void buttonmanager::reflect(Reflect<buttonmanager>& r) {
  using T = buttonmanager;
  r.field("tovPlayer1", &T::tovPlayer1)
      .field("tovPlayer2", &T::tovPlayer2)
      .field("l1attack", &T::l1attack)
      .field("r1attack", &T::r1attack)
      .field("l2attack", &T::l2attack)
      .field("r2attack", &T::r2attack)
      .field("bot", &T::bot);
  reflectHandlers(r, std::make_index_sequence<std::size(kHandlers)>{});
}

}  // namespace rr
