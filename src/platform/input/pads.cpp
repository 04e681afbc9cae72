/*
 * Buffers controller changes between ticks and turns them into per-slot state with press and
 * release edges. The queue functions check and append entries; they leave the readable state alone
 * until beginTick replays the queue in arrival order and carries over what must wait. Readers such
 * as held and wentDown compare the current button set with the last tick's, so their answers hold
 * steady between ticks. All of it shares one static State without a lock, so feeding, ticking and
 * reading must not overlap across threads.
 */
#include "platform/input/pads.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <vector>

#include "platform/input/input.h"

namespace rr {

namespace {

constexpr int kButtons = static_cast<int>(PadButton::Count);
constexpr int kAxes = static_cast<int>(PadAxis::Count);

struct Slot {
  bool connected = false;
  std::string name;
  std::bitset<kButtons> held, previous;
  std::array<float, kAxes> axes{};
  int player = 0;
};

// The queue functions fill this by position in brace lists, so the order of the fields matters.
struct Queued {
  enum Kind { Connect, Disconnect, Button, Axis } kind;
  int slot;
  int index = 0;  // button or axis
  bool down = false;
  float value = 0;
  std::string name;
};

struct State {
  std::array<Slot, Pads::kSlots> slots;
  std::vector<Queued> queue;
  State() { resetPlayers(); }
  void resetPlayers() {
    for (int i = 0; i < Pads::kSlots; ++i) slots[static_cast<size_t>(i)].player = i + 1;
  }
};

State& st() {
  static State s;
  return s;
}

bool validSlot(int slot) { return slot >= 0 && slot < Pads::kSlots; }
const Slot* slotAt(int slot) { return validSlot(slot) ? &st().slots[static_cast<size_t>(slot)] : nullptr; }
// Returns -1 for Count and for any cast value out of range, so a bitset is never indexed past its
// end.
int buttonIndex(PadButton b) {
  int i = static_cast<int>(b);
  return i >= 0 && i < kButtons ? i : -1;
}
int axisIndex(PadAxis a) {
  int i = static_cast<int>(a);
  return i >= 0 && i < kAxes ? i : -1;
}

}  // namespace

bool Pads::connected(int slot) {
  const Slot* s = slotAt(slot);
  return s && s->connected;
}
std::string Pads::name(int slot) {
  const Slot* s = slotAt(slot);
  return s && s->connected ? s->name : std::string();
}
bool Pads::held(int slot, PadButton b) {
  const Slot* s = slotAt(slot);
  int i = buttonIndex(b);
  return s && i >= 0 && s->held[static_cast<size_t>(i)];
}
bool Pads::wentDown(int slot, PadButton b) {
  const Slot* s = slotAt(slot);
  int i = buttonIndex(b);
  return s && i >= 0 && s->held[static_cast<size_t>(i)] && !s->previous[static_cast<size_t>(i)];
}
// Does not ask whether the slot is connected: a pulled pad's releases show up in the very tick
// that disconnects it.
bool Pads::wentUp(int slot, PadButton b) {
  const Slot* s = slotAt(slot);
  int i = buttonIndex(b);
  return s && i >= 0 && !s->held[static_cast<size_t>(i)] && s->previous[static_cast<size_t>(i)];
}
float Pads::axis(int slot, PadAxis a) {
  const Slot* s = slotAt(slot);
  int i = axisIndex(a);
  return s && i >= 0 ? s->axes[static_cast<size_t>(i)] : 0.0f;
}

// Takes effect at once, unlike the queued changes, and plugging or pulling a pad leaves it as set.
// A negative player becomes 0.
void Pads::setPlayer(int slot, int player) {
  if (validSlot(slot)) st().slots[static_cast<size_t>(slot)].player = std::max(0, player);
}
int Pads::player(int slot) {
  const Slot* s = slotAt(slot);
  return s ? s->player : 0;
}
void Pads::resetPlayers() { st().resetPlayers(); }

void Pads::queueConnect(int slot, const std::string& name) {
  if (validSlot(slot)) st().queue.push_back({Queued::Connect, slot, 0, false, 0, name});
}
void Pads::queueDisconnect(int slot) {
  if (validSlot(slot)) st().queue.push_back({Queued::Disconnect, slot});
}
void Pads::queueButton(int slot, PadButton b, bool down) {
  if (validSlot(slot) && buttonIndex(b) >= 0) st().queue.push_back({Queued::Button, slot, buttonIndex(b), down});
}
void Pads::queueAxis(int slot, PadAxis a, float value) {
  // NaN has to be refused here, since clamp would pass it through. Infinities are clamped: a
  // trigger at -0.2 is stored as 0, a stick at -3 as -1.
  if (!validSlot(slot) || axisIndex(a) < 0 || std::isnan(value)) return;
  const float lo = (a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger) ? 0.0f : -1.0f;
  st().queue.push_back({Queued::Axis, slot, axisIndex(a), false, std::clamp(value, lo, 1.0f)});
}

void Pads::beginTick() {
  State& s = st();
  // Must come before the replay, as edges are the difference between these two sets.
  for (Slot& slot : s.slots) slot.previous = slot.held;
  // In arrival order, one change per button a tick. A plug or pull waits
  // for the next tick when its slot already changed in this one (a button,
  // or another plug or pull), and everything of that slot after it waits too.
  std::array<std::bitset<kButtons>, kSlots> changed{};
  // membership marks a slot plugged or pulled in this tick; blocked marks one whose plug or pull
  // was put off, which holds back its later entries, axes included. Queued as A down, disconnect,
  // connect, they spread over three ticks: A goes down, then the pull releases it, then the new
  // pad appears.
  std::array<bool, kSlots> membership{}, blocked{};
  std::vector<Queued> later;
  for (Queued& q : s.queue) {
    const size_t i = static_cast<size_t>(q.slot);
    Slot& slot = s.slots[i];
    bool defer = blocked[i];
    if (!defer && q.kind == Queued::Button) {
      defer = changed[i][static_cast<size_t>(q.index)] || membership[i];
      for (const Queued& l : later)
        if (l.slot == q.slot && l.kind == Queued::Button && l.index == q.index) defer = true;
    }
    if (!defer && (q.kind == Queued::Connect || q.kind == Queued::Disconnect)) {
      defer = changed[i].any() || membership[i];
      blocked[i] = defer;
    }
    if (defer) {
      later.push_back(std::move(q));
      continue;
    }
    switch (q.kind) {
      case Queued::Connect:
        // A connect for a slot already in use changes nothing, the name included.
        if (!slot.connected) {
          slot.connected = true;
          slot.name = q.name;
          slot.held.reset();
          slot.axes.fill(0);
          membership[i] = true;
        }
        break;
      case Queued::Disconnect:
        if (slot.connected) {
          // Only held is cleared; previous keeps the buttons, which is what makes wentUp true for
          // them.
          changed[i] |= slot.held;
          slot.connected = false;
          slot.name.clear();
          slot.held.reset();
          slot.axes.fill(0);
          membership[i] = true;
        }
        break;
      case Queued::Button:
        if (slot.connected && slot.held[static_cast<size_t>(q.index)] != q.down) {
          slot.held[static_cast<size_t>(q.index)] = q.down;
          changed[i][static_cast<size_t>(q.index)] = true;
        }
        break;
      case Queued::Axis:
        // Axes have no edges to preserve, so several values in one tick collapse to the last.
        if (slot.connected) slot.axes[static_cast<size_t>(q.index)] = q.value;
        break;
    }
  }
  // The deferred entries become the queue in their old order, ahead of whatever arrives before the
  // next tick.
  s.queue.swap(later);
  // A button pressed or a stick pushed well over: the player is on a pad.
  constexpr float kPushed = 0.5f;
  for (const Slot& slot : s.slots) {
    if (!slot.connected) continue;
    const bool stick = std::fabs(slot.axes[static_cast<size_t>(PadAxis::LeftX)]) > kPushed ||
                       std::fabs(slot.axes[static_cast<size_t>(PadAxis::LeftY)]) > kPushed;
    // Buttons count only on the press, but a stick held over counts every tick. Input::beginTick
    // replays keys after this, so a key pressed in the same tick wins.
    if ((slot.held & ~slot.previous).any() || stick) Input::noteUsed(Input::Device::Pad);
  }
}

void Pads::reset() { st() = State{}; }

}  // namespace rr
