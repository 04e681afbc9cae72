// Game controllers as the game reads them: up to two pads, each in a slot
// (0 or 1) that it keeps from when it is plugged in until it is pulled out;
// a pad plugged in later takes the lowest free slot. Per slot: connected or
// not, the buttons held and their edges this tick, and the axes.
//
// The window queues what the pads did (queueConnect, queueButton,
// queueAxis, queueDisconnect) whenever it polls; each game tick takes it in
// order (Input::beginTick). As with keys, a button goes down or up at most
// once a tick, so a press and release that arrive between two ticks are a
// press in the first tick and a release in the next. A pad that is pulled
// out releases every button it held (their went-up edges come in that
// tick) and its axes read 0; a pad plugged into the slot again comes a tick
// later, so the game always sees the old pad go first.
//
// Axes: sticks -1..1, x to the right, y downwards (as the pads report it);
// triggers 0..1. Nothing here filters a stick's rest position: the reader
// picks its own thresholds.
//
// Rumbles: each slot plays for a player number the game gives it
// (setPlayer; 0 plays for nobody), which the feedback service's rumbles are
// routed by.
#pragma once

#include <string>

namespace rr {

enum class PadButton {
  A,  // the bottom face button (Xbox A, PlayStation cross)
  B,  // right face button
  X,  // left face button
  Y,  // top face button
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

class Pads {
 public:
  static constexpr int kSlots = 2;

  static bool connected(int slot);
  static std::string name(int slot);  // the pad's own name; "" when none
  static bool held(int slot, PadButton b);
  static bool wentDown(int slot, PadButton b);
  static bool wentUp(int slot, PadButton b);
  static float axis(int slot, PadAxis a);

  // The player a slot's rumbles are for: 1, 2, ... (0: nobody). Slots play
  // for players 1 and 2 until the game says otherwise.
  static void setPlayer(int slot, int player);
  static int player(int slot);
  static void resetPlayers();

  // Feeding side: queued, taken in order at the next tick. Out-of-range
  // slots and values that are not numbers are ignored; axes are clamped.
  static void queueConnect(int slot, const std::string& name);
  static void queueDisconnect(int slot);
  static void queueButton(int slot, PadButton b, bool down);
  static void queueAxis(int slot, PadAxis a, float value);
  // Takes in what was queued since the last tick (called by Input::beginTick).
  static void beginTick();
  // No pads, nothing queued, the default players.
  static void reset();
};

}  // namespace rr
