// Keyboard and mouse as the game reads them: keys by the game's names
// ("z", "c", "left", "right", "s", "w", "escape", ...), held and went-down
// this frame; mouse axes "Mouse X" and "Mouse Y"; cursor lock and visibility.
// The window (or a key script in headless runs) feeds it once per frame.
#pragma once

#include <string>
#include <string_view>

namespace rr {

class Input {
 public:
  static bool getKey(std::string_view name);
  static bool getKeyDown(std::string_view name);
  static bool getKeyUp(std::string_view name);
  static float getAxis(std::string_view name);
  static void setCursorLocked(bool on);
  static bool cursorLocked();
  static void setCursorVisible(bool on);
  static bool cursorVisible();

  // Feeding side. beginFrame() moves this frame's keys to "previous".
  static void beginFrame();
  static void setKey(std::string_view name, bool held);
  static void releaseAll();
  static void setMouseDelta(float dx, float dy);
  static void reset();
};

}  // namespace rr
