// Game controllers through SDL's game-controller layer: pads opened into the
// game's two slots as they come and go, their buttons and sticks queued by
// the game's pad names, rumble.
#include <algorithm>
#include <utility>

#include "platform/log/log.h"
#include "platform/window/internal/sdl_window.h"

namespace rr {

namespace {

// SDL's game-controller buttons and axes as the game's pad names.
bool padButtonOf(Uint8 b, PadButton& out) {
  static constexpr std::pair<SDL_GameControllerButton, PadButton> kButtons[] = {
      {SDL_CONTROLLER_BUTTON_A, PadButton::A},
      {SDL_CONTROLLER_BUTTON_B, PadButton::B},
      {SDL_CONTROLLER_BUTTON_X, PadButton::X},
      {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
      {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
      {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
      {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DpadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DpadRight},
  };
  for (auto [sdl, pad] : kButtons)
    if (sdl == b) {
      out = pad;
      return true;
    }
  return false;
}

bool padAxisOf(Uint8 a, PadAxis& out) {
  static constexpr std::pair<SDL_GameControllerAxis, PadAxis> kAxes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX},
      {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY},
      {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX},
      {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY},
      {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger},
  };
  for (auto [sdl, pad] : kAxes)
    if (sdl == a) {
      out = pad;
      return true;
    }
  return false;
}

}  // namespace

// SDL's game-controller mappings (its own database, plus the
// SDL_GAMECONTROLLERCONFIG variable and SDL_GAMECONTROLLERCONFIG_FILE, which
// SDL reads itself). Started by the first poll after the first frame, which
// needs no pad and shows a few milliseconds sooner; pads already plugged in
// come as added events in that same poll.
void SdlWindow::startControllers() {
  controllersTried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) controllersUp_ = true;
  else log::warn(std::string("game controllers: ") + SDL_GetError());
}

bool SdlWindow::rumblePads(const RumbleRequest& r) {
  bool any = false;
  auto level = static_cast<Uint16>(std::clamp(r.strength, 0.0f, 1.0f) * 65535.0f);
  auto ms = static_cast<Uint32>(std::clamp(r.seconds, 0.0f, 10.0f) * 1000.0f);
  for (int i = 0; i < Pads::kSlots; ++i)
    if (pads_[i] && (r.player == 0 || Pads::player(i) == r.player))
      any = SDL_GameControllerRumble(pads_[i], level, level, ms) == 0 || any;
  return any;
}

int SdlWindow::padSlot(SDL_JoystickID id) const {
  for (int i = 0; i < Pads::kSlots; ++i)
    if (pads_[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) == id) return i;
  return -1;
}

// A pad takes the lowest free slot; with both taken it waits, unopened,
// until one is pulled out.
void SdlWindow::padAdded(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  if (padSlot(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return;  // already open
  int slot = -1;
  for (int i = 0; i < Pads::kSlots && slot < 0; ++i)
    if (!pads_[i]) slot = i;
  const char* devName = SDL_GameControllerNameForIndex(deviceIndex);
  std::string name = devName ? devName : "game controller";
  if (slot < 0) {
    log::info("game controller: " + name + " waits (two pads are in use)");
    return;
  }
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    log::warn("game controller: " + name + " cannot be opened: " + SDL_GetError());
    return;
  }
  pads_[slot] = c;
  Pads::queueConnect(slot, name);
  log::info("game controller: " + name + " plays as pad " + std::to_string(slot + 1));
}

void SdlWindow::padRemoved(SDL_JoystickID id) {
  int slot = padSlot(id);
  if (slot < 0) return;
  SDL_GameControllerClose(pads_[slot]);
  pads_[slot] = nullptr;
  Pads::queueDisconnect(slot);
  log::info("game controller: pad " + std::to_string(slot + 1) + " pulled out");
  openWaitingPads();
}

void SdlWindow::openWaitingPads() {
  for (int d = 0; d < SDL_NumJoysticks(); ++d) padAdded(d);
}

void SdlWindow::padButton(SDL_JoystickID id, Uint8 button, bool down) {
  PadButton b;
  int slot = padSlot(id);
  if (slot >= 0 && padButtonOf(button, b)) Pads::queueButton(slot, b, down);
}

void SdlWindow::padAxis(SDL_JoystickID id, Uint8 axis, Sint16 value) {
  PadAxis a;
  int slot = padSlot(id);
  if (slot >= 0 && padAxisOf(axis, a)) Pads::queueAxis(slot, a, static_cast<float>(value) / 32767.0f);
}

void SdlWindow::joystickAdded(int deviceIndex) {
  // A joystick SDL has no game-controller mapping for is not used;
  // say once how to give it one.
  if (!SDL_IsGameController(deviceIndex)) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::find(unmappedTold_.begin(), unmappedTold_.end(), id) == unmappedTold_.end()) {
      unmappedTold_.push_back(id);
      const char* n = SDL_JoystickNameForIndex(deviceIndex);
      log::warn(std::string("joystick ") + (n ? n : "?") +
                " has no game-controller mapping and is not used; give it one in SDL_GAMECONTROLLERCONFIG");
    }
  }
}

}  // namespace rr
