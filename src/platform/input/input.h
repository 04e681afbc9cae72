// Keyboard and mouse as the game reads them: keys by the game's names
// ("z", "c", "left", "right", "s", "w", "escape", ...), held and went-down
// this tick; mouse axes "Mouse X" and "Mouse Y"; cursor lock and visibility.
//
// The window queues what the player did (queueKey, addMouseDelta) whenever
// it polls; each game tick takes it in order (beginTick). A key goes down or
// up at most once a tick: a press and release that arrive between two ticks
// are a press in the first tick and a release in the next, so a tap shorter
// than a tick still counts. A key script or a test sets keys for the tick
// directly (setKey). The same tick also takes in what the game controllers
// did (platform/input/pads.h).
//
// A queue listener (a recorder of the run's input) hears every queued key
// change, release of everything and mouse move as it is queued; keys set
// directly are not heard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rr {

class Input {
 public:
  // A name a key of the keyboard has: its position's name, lower case
  // ("c", "left", "escape", "space", "left shift", "f1", "1").
  static bool isKeyName(std::string_view name);
  static bool getKey(std::string_view name);
  static bool getKeyDown(std::string_view name);
  static bool getKeyUp(std::string_view name);
  static float getAxis(std::string_view name);
  static void setCursorLocked(bool on);
  static bool cursorLocked();
  static void setCursorVisible(bool on);
  static bool cursorVisible();

  // Feeding side. beginTick() moves the last tick's keys to "previous" and
  // takes in what was queued since.
  static void beginTick();
  static void queueKey(std::string_view name, bool down);
  // Releases every held key at the next tick (the window lost the focus).
  static void queueReleaseAll();
  static void addMouseDelta(float dx, float dy);
  // Immediate: the key is held (or not) in this tick.
  static void setKey(std::string_view name, bool held);
  static void releaseAll();
  static void setMouseDelta(float dx, float dy);
  // Forgets held keys, the queue, the mouse, the pads and the device last
  // used; the queue listener stays.
  static void reset();

  // What the player used last: keys (a key pressed), a pointer (a touch, or
  // a mouse button: the UI notes it) or a pad (a button pressed, or a stick
  // pushed past half way); None before any of them. It lasts across scenes.
  enum class Device { None, Keys, Pointer, Pad };
  static Device lastUsed();
  static void noteUsed(Device d);

  // Key positions by number, for storing a key: the name of a position
  // number ("" for none) and the number of a key name (0 for none).
  static std::string keyNameOfCode(int code);
  static int keyCodeOf(std::string_view name);
  // The keys that went down this tick, by name.
  static std::vector<std::string> keysWentDown();
  class QueueListener {
   public:
    virtual ~QueueListener() = default;
    virtual void keyQueued(std::string_view name, bool down) = 0;
    virtual void releaseAllQueued() = 0;
    virtual void mouseDeltaAdded(float dx, float dy) = 0;
  };
  // Null: nobody listens (the default).
  static void setQueueListener(QueueListener* listener);
};

}  // namespace rr
