#include "platform/input/input.h"

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <cctype>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "platform/input/pads.h"

namespace rr {

namespace {
// What the window queued and no tick has taken in yet: each key's changes
// in arrival order, and the releases of everything (a lost focus) between
// them. Every entry has its place in the order of arrival, so a tick takes
// each key's first change (the ones before the first release of everything
// that waits) without looking at the rest: the queue costs what is in it,
// however much waits for later ticks.
struct Queued {
  uint64_t order = 0;
  bool down = false;
};
struct State {
  std::set<std::string, std::less<>> held, previous;
  std::map<std::string, std::deque<Queued>, std::less<>> queued;  // keys with changes waiting
  std::deque<uint64_t> releases;                                  // releases of everything waiting
  uint64_t arrivals = 0;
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
  // already changed in this tick keeps its later changes for the next tick,
  // and a release of everything waits while anything before it changed
  // (and everything after it waits with it).
  std::set<std::string, std::less<>> changed;
  for (;;) {
    const uint64_t before = s.releases.empty() ? UINT64_MAX : s.releases.front();
    for (auto it = s.queued.begin(); it != s.queued.end();) {
      std::deque<Queued>& q = it->second;
      if (changed.count(it->first) == 0) {
        while (!q.empty() && q.front().order < before) {
          const bool down = q.front().down;
          q.pop_front();
          auto h = s.held.find(it->first);
          if (down == (h != s.held.end())) continue;  // no change (a press of a held key)
          if (down) s.lastUsed = Device::Keys;
          if (down) s.held.insert(it->first);
          else s.held.erase(h);
          changed.insert(it->first);
          break;
        }
      }
      it = q.empty() ? s.queued.erase(it) : std::next(it);
    }
    if (s.releases.empty() || !changed.empty()) break;
    // Nothing before the release changed: every key goes up now, and the
    // changes after it may follow in this tick for the keys that were up.
    s.releases.pop_front();
    changed.insert(s.held.begin(), s.held.end());
    s.held.clear();
  }
}

void Input::queueKey(std::string_view name, bool down) {
  if (name.empty()) return;  // a key with no name (one SDL cannot name) is no key
  State& s = st();
  auto it = s.queued.find(name);
  if (it == s.queued.end()) it = s.queued.emplace(std::string(name), std::deque<Queued>()).first;
  it->second.push_back({s.arrivals++, down});
  if (gListener) gListener->keyQueued(name, down);
}
void Input::queueReleaseAll() {
  st().releases.push_back(st().arrivals++);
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
