// The window's input: keys by the game's names, mouse moves and buttons, and
// touch fingers, queued for the game's ticks; pointers that close an advert
// go no further; the cursor's lock and visibility.
#include <algorithm>

#include "platform/input/input.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"
#include "platform/window/internal/sdl_window.h"

namespace rr {

namespace {

// Mouse axes read like the usual game-engine default: a tenth of a unit per
// pixel moved, positive to the right and up.
constexpr float kMouseAxisPerPixel = 0.1f;

// The game's name of a key: SDL's name of the key's position, lower case
// ("c", "left", "escape", "space", "return", "left shift", "f1", "1").
// Positions, not layout letters, so the punch keys stay where they are on
// any keyboard layout.
std::string keyName(SDL_Scancode sc) { return Input::keyNameOfCode(static_cast<int>(sc)); }

}  // namespace

void SdlWindow::pollEvents() {
  if (haveFrame_ && !controllersTried_) startControllers();
  // With this hint SDL reports the mouse as a touch finger as well; the
  // finger is then the pointer and the mouse buttons are left out.
  bool mouseIsTouch = SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_FALSE) == SDL_TRUE;
  float dx = 0, dy = 0;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: quit_ = true; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          refreshSize();
          UiSystem::get().setScreenSize(winW_, winH_);
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys released while another window had the focus never arrive.
          Input::queueReleaseAll();
          if (mouseDown_) {
            pointerUp(0, mouseX_, mouseY_);
            mouseDown_ = false;
          }
        }
        break;
      case SDL_KEYDOWN:
        if (ev.key.repeat) break;
        if (ev.key.keysym.scancode == SDL_SCANCODE_F11) toggleFullscreen();
        if (ev.key.keysym.scancode == SDL_SCANCODE_F12 && !snapshotDir_.empty()) snapshotWanted_ = true;
        Input::queueKey(keyName(ev.key.keysym.scancode), true);
        break;
      case SDL_KEYUP: Input::queueKey(keyName(ev.key.keysym.scancode), false); break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger, reported as such
        dx += static_cast<float>(ev.motion.xrel);
        dy += static_cast<float>(ev.motion.yrel);
        if (!lockApplied_ && !mouseIsTouch) {
          mouseX_ = static_cast<float>(ev.motion.x);
          mouseY_ = static_cast<float>(ev.motion.y);
          pointerMove(0, mouseX_, mouseY_);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || mouseIsTouch || ev.button.button != SDL_BUTTON_LEFT) break;
        mouseX_ = static_cast<float>(ev.button.x);
        mouseY_ = static_cast<float>(ev.button.y);
        mouseDown_ = true;
        pointerDown(0, mouseX_, mouseY_);
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || mouseIsTouch || ev.button.button != SDL_BUTTON_LEFT) break;
        mouseX_ = static_cast<float>(ev.button.x);
        mouseY_ = static_cast<float>(ev.button.y);
        if (mouseDown_) pointerUp(0, mouseX_, mouseY_);
        mouseDown_ = false;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID && !mouseIsTouch) break;
        float x = ev.tfinger.x * static_cast<float>(winW_);
        float y = ev.tfinger.y * static_cast<float>(winH_);
        FingerIds::Key key{static_cast<int64_t>(ev.tfinger.touchId), static_cast<int64_t>(ev.tfinger.fingerId)};
        if (ev.type == SDL_FINGERDOWN) {
          pointerDown(fingers_.down(key), x, y);
        } else if (ev.type == SDL_FINGERMOTION) {
          if (int id = fingers_.find(key); id > 0) pointerMove(id, x, y);
        } else {
          if (int id = fingers_.up(key); id > 0) pointerUp(id, x, y);
        }
        break;
      }
      case SDL_CONTROLLERDEVICEADDED: padAdded(ev.cdevice.which); break;
      case SDL_CONTROLLERDEVICEREMOVED: padRemoved(ev.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        padButton(ev.cbutton.which, ev.cbutton.button, ev.type == SDL_CONTROLLERBUTTONDOWN);
        break;
      case SDL_CONTROLLERAXISMOTION: padAxis(ev.caxis.which, ev.caxis.axis, ev.caxis.value); break;
      case SDL_JOYDEVICEADDED: joystickAdded(ev.jdevice.which); break;
      default: break;
    }
  }
  Input::addMouseDelta(dx * kMouseAxisPerPixel, -dy * kMouseAxisPerPixel);
  applyCursor();
}

void SdlWindow::applyCursor() {
  bool lock = Input::cursorLocked(), visible = Input::cursorVisible();
  if (lock != lockApplied_) {
    SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    lockApplied_ = lock;
  }
  if (visible != visibleApplied_) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    visibleApplied_ = visible;
  }
}

void SdlWindow::pointerDown(int id, float x, float y) {
  if (AdService::get().takeTap(x, y)) {
    swallowed_.push_back(id);
    return;
  }
  UiSystem::get().pointerDown(id, x, y);
}

void SdlWindow::pointerMove(int id, float x, float y) {
  if (std::find(swallowed_.begin(), swallowed_.end(), id) != swallowed_.end()) return;
  UiSystem::get().pointerMove(id, x, y);
}

void SdlWindow::pointerUp(int id, float x, float y) {
  auto it = std::find(swallowed_.begin(), swallowed_.end(), id);
  if (it != swallowed_.end()) {
    swallowed_.erase(it);
    return;
  }
  UiSystem::get().pointerUp(id, x, y);
}

}  // namespace rr
