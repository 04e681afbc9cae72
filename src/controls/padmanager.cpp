/*
 * Turns pad sticks and buttons into walk and punch presses for the two sides. Each frame onFrame()
 * merges the pads of a side into one Intents, and send() compares it with what that side was last
 * sent and passes only the differences to the button router. Releases need no code of their own: a
 * pad unplugged or a fight paused just empties the wanted state.
 */
#include "controls/padmanager.h"

#include "frame/prefkeys.h"
#include "matchstate/match_record.h"
#include "matchstate/match_state.h"
#include "platform/core/engine.h"
#include "platform/input/pads.h"
#include "platform/services/feedback.h"
#include "platform/ui/ui.h"
#include "touch/buttonmanager.h"

namespace rr {

void padmanager::onStart() {
  // Replaces any value content gave, and must come before the loop below, since sideOf() depends
  // on it.
  whatPlayer = matchrecord::mode();
  Engine& e = Engine::get();
  if (!buttonmanager) buttonmanager = e.findComponent<::rr::buttonmanager>();
  if (!gamecontrol) gamecontrol = e.findComponent<MatchState>();
  for (int slot = 0; slot < Pads::kSlots; ++slot) Pads::setPlayer(slot, sideOf(slot));
  setRumbleEnabled(prefkeys::vibrationOnOffInt.read() == 1);
}

int padmanager::sideOf(int slot) const { return whatPlayer == 2 && slot == 1 ? 2 : 1; }

void padmanager::onFrame() {
  // Taken before Start is handled, so a pause that Start causes here affects the pads from the
  // next frame. Without a match controller nothing counts as paused.
  const bool paused = gamecontrol && gamecontrol->isGamePaused;
  UiSystem::get().setPadNavigation(paused);
  // Start takes Escape's path: it pauses a running fight and continues a paused one.
  if (gamecontrol)
    for (int slot = 0; slot < Pads::kSlots; ++slot)
      if (Pads::wentDown(slot, PadButton::Start)) gamecontrol->escapePressed();

  std::array<Intents, 2> want{};
  for (int slot = 0; slot < Pads::kSlots; ++slot) {
    if (!Pads::connected(slot)) {
      // Forgets the stick, so a pad plugged in again must pass `stickWalk` afresh.
      stick_[static_cast<size_t>(slot)] = {};
      continue;
    }
    const float x = Pads::axis(slot, PadAxis::LeftX);
    auto& st = stick_[static_cast<size_t>(slot)];
    // The limit depends on the last state. At the default 0.5 and 0.3, a stick at -0.4 keeps a
    // walk going (-0.4 < -0.3) but does not start one (-0.4 is not below -0.5).
    st[0] = st[0] ? x < -stickStop : x < -stickWalk;
    st[1] = st[1] ? x > stickStop : x > stickWalk;
    // Flags are or-ed, so a second pad on the same side adds to the first instead of overwriting
    // it.
    Intents& w = want[static_cast<size_t>(sideOf(slot) - 1)];
    w.left = w.left || st[0] || Pads::held(slot, PadButton::DpadLeft);
    w.right = w.right || st[1] || Pads::held(slot, PadButton::DpadRight);
    w.punchLeft = w.punchLeft || Pads::held(slot, PadButton::LeftShoulder) || Pads::held(slot, PadButton::X);
    w.punchRight = w.punchRight || Pads::held(slot, PadButton::RightShoulder) || Pads::held(slot, PadButton::B);
  }
  // While paused the pads are the menus': the fighters let go of everything.
  if (paused) want = {};
  send(1, want[0]);
  send(2, want[1]);
}

void padmanager::send(int side, const Intents& want) {
  Intents& was = sent_[side == 2 ? 1 : 0];
  // Without a router the state is still recorded, so presses are not saved up for later.
  if (want == was || !buttonmanager) {
    was = want;
    return;
  }
  struct Row {
    bool Intents::*intent;
    FightControl control;
  };
  // An intent needs a row here to reach the router.
  static constexpr Row kRows[] = {
      {&Intents::left, FightControl::WalkLeft},
      {&Intents::right, FightControl::WalkRight},
      {&Intents::punchLeft, FightControl::PunchLeft},
      {&Intents::punchRight, FightControl::PunchRight},
  };
  for (const Row& r : kRows) {
    if (want.*r.intent == was.*r.intent) continue;
    if (want.*r.intent) buttonmanager->press(side, r.control);
    else buttonmanager->release(side, r.control);
  }
  was = want;
}

// The next scene starts with the menus' pads and the default players.
void padmanager::onDestroy() {
  UiSystem::get().setPadNavigation(true);
  Pads::resetPlayers();
}

void padmanager::reflect(Reflect<padmanager>& r) {
  // The two stick limits are bounded separately; the flicker guard needs `stickStop` below
  // `stickWalk`.
  r.field("buttonmanager", &padmanager::buttonmanager)
      .field("gamecontrol", &padmanager::gamecontrol)
      .field("stickWalk", &padmanager::stickWalk)
      .range(0, 1)
      .field("stickStop", &padmanager::stickStop)
      .range(0, 1)
      .field("whatPlayer", &padmanager::whatPlayer)
      .range(0, 2);
}

}  // namespace rr
