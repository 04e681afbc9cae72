#include "platform/input/input.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <cctype>
#include <set>
#include <vector>

#include "platform/input/pads.h"

namespace rr {

namespace {
struct Queued {
  std::string key;  // empty: release every key
  bool down = false;
};
struct State {
  std::set<std::string, std::less<>> held, previous;
  std::vector<Queued> queue;
  float mouseX = 0, mouseY = 0;
  float pendingX = 0, pendingY = 0;
  bool locked = false, visible = true;
  Input::Device lastUsed = Input::Device::None;
};
State& st() {
  static State s;
  return s;
}
Input::QueueListener* gListener = nullptr;
}  // namespace

bool Input::isKeyName(std::string_view name) {
  // The window names each key by SDL's name of its position, lower case;
  // SDL finds a position by name in any case, so the name must also be the
  // lower-case one it gives back.
  if (name.empty() || name.size() > 64) return false;
  std::string n(name);
  SDL_Scancode sc = SDL_GetScancodeFromName(n.c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) return false;
  std::string back = SDL_GetScancodeName(sc);
  for (char& ch : back) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return back == n;
}

bool Input::getKey(std::string_view name) { return st().held.count(name) > 0; }
bool Input::getKeyDown(std::string_view name) { return st().held.count(name) > 0 && st().previous.count(name) == 0; }
bool Input::getKeyUp(std::string_view name) { return st().held.count(name) == 0 && st().previous.count(name) > 0; }
float Input::getAxis(std::string_view name) {
  if (name == "Mouse X") return st().mouseX;
  if (name == "Mouse Y") return st().mouseY;
  return 0;
}
void Input::setCursorLocked(bool on) { st().locked = on; }
bool Input::cursorLocked() { return st().locked; }
void Input::setCursorVisible(bool on) { st().visible = on; }
bool Input::cursorVisible() { return st().visible; }

void Input::beginTick() {
  Pads::beginTick();
  State& s = st();
  s.previous = s.held;
  s.mouseX = s.pendingX;
  s.mouseY = s.pendingY;
  s.pendingX = s.pendingY = 0;
  // Queued changes in arrival order, one change per key a tick: a key that
  // already changed in this tick keeps its later events (and a release of
  // everything waits) for the next tick.
  std::vector<Queued> later;
  std::set<std::string, std::less<>> changed;
  bool blocked = false;  // a release of everything waits, and all after it
  for (Queued& q : s.queue) {
    bool deferred = blocked;
    if (!deferred && q.key.empty()) deferred = !changed.empty();
    if (!deferred && !q.key.empty()) {
      deferred = changed.count(q.key) > 0;
      for (const Queued& l : later)
        if (l.key == q.key) deferred = true;
    }
    if (deferred) {
      blocked = blocked || q.key.empty();
      later.push_back(std::move(q));
      continue;
    }
    if (q.key.empty()) {
      for (const auto& k : s.held) changed.insert(k);
      s.held.clear();
      continue;
    }
    bool isHeld = s.held.count(q.key) > 0;
    if (q.down == isHeld) continue;  // no change (a press of a held key)
    if (q.down) s.lastUsed = Device::Keys;
    if (q.down) s.held.insert(q.key);
    else s.held.erase(s.held.find(q.key));
    changed.insert(q.key);
  }
  s.queue.swap(later);
}

void Input::queueKey(std::string_view name, bool down) {
  st().queue.push_back({std::string(name), down});
  if (gListener) gListener->keyQueued(name, down);
}
void Input::queueReleaseAll() {
  st().queue.push_back({std::string(), false});
  if (gListener) gListener->releaseAllQueued();
}
void Input::addMouseDelta(float dx, float dy) {
  if (gListener && (dx != 0 || dy != 0)) gListener->mouseDeltaAdded(dx, dy);
  st().pendingX += dx;
  st().pendingY += dy;
}
void Input::setKey(std::string_view name, bool held) {
  if (held) {
    if (st().held.find(name) == st().held.end()) {
      st().held.emplace(name);
      st().lastUsed = Device::Keys;
    }
  } else if (auto it = st().held.find(name); it != st().held.end()) st().held.erase(it);
}
void Input::releaseAll() { st().held.clear(); }
void Input::setMouseDelta(float dx, float dy) {
  st().mouseX = dx;
  st().mouseY = dy;
}
void Input::reset() {
  st() = State{};
  Pads::reset();
}

Input::Device Input::lastUsed() { return st().lastUsed; }
void Input::noteUsed(Device d) { st().lastUsed = d; }

// ---- key positions -------------------------------------------------------------

// A key's position number is the USB HID usage of its position, which is
// what SDL's scancodes are: a number that means the same key on every
// machine and in every SDL version, so it can be stored.
std::string Input::keyNameOfCode(int code) {
  if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return {};
  std::string n = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
  for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return n;
}

int Input::keyCodeOf(std::string_view name) {
  if (!isKeyName(name)) return 0;
  return static_cast<int>(SDL_GetScancodeFromName(std::string(name).c_str()));
}

std::vector<std::string> Input::keysWentDown() {
  std::vector<std::string> out;
  for (const std::string& k : st().held)
    if (st().previous.count(k) == 0) out.push_back(k);
  return out;
}
void Input::setQueueListener(QueueListener* listener) { gListener = listener; }

}  // namespace rr
