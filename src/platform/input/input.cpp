#include "platform/input/input.h"

#include <set>

namespace rr {

namespace {
struct State {
  std::set<std::string, std::less<>> held, previous;
  float mouseX = 0, mouseY = 0;
  bool locked = false, visible = true;
};
State& st() {
  static State s;
  return s;
}
}  // namespace

bool Input::getKey(std::string_view name) { return st().held.count(name) > 0; }
bool Input::getKeyDown(std::string_view name) {
  return st().held.count(name) > 0 && st().previous.count(name) == 0;
}
bool Input::getKeyUp(std::string_view name) {
  return st().held.count(name) == 0 && st().previous.count(name) > 0;
}
float Input::getAxis(std::string_view name) {
  if (name == "Mouse X") return st().mouseX;
  if (name == "Mouse Y") return st().mouseY;
  return 0;
}
void Input::setCursorLocked(bool on) { st().locked = on; }
bool Input::cursorLocked() { return st().locked; }
void Input::setCursorVisible(bool on) { st().visible = on; }
bool Input::cursorVisible() { return st().visible; }

void Input::beginFrame() {
  st().previous = st().held;
  st().mouseX = st().mouseY = 0;
}
void Input::setKey(std::string_view name, bool held) {
  if (held) st().held.emplace(name);
  else if (auto it = st().held.find(name); it != st().held.end()) st().held.erase(it);
}
void Input::releaseAll() { st().held.clear(); }
void Input::setMouseDelta(float dx, float dy) {
  st().mouseX = dx;
  st().mouseY = dy;
}
void Input::reset() { st() = State{}; }

}  // namespace rr
