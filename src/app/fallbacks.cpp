// Stand-ins used only while a backend is not linked in: the real definitions
// in platform/ take precedence over these weak ones.
#include "platform/physics/physics.h"
#include "platform/audio/device.h"
#include "platform/ui/ui.h"

namespace rr {

__attribute__((weak)) void startPhysics(const PhysicsSettings&) {}
__attribute__((weak)) void stopPhysics() {}
__attribute__((weak)) void registerPhysicsComponents() {}
__attribute__((weak)) bool physicsStateFinite() { return true; }
__attribute__((weak)) bool startAudioDevice() { return false; }
__attribute__((weak)) void stopAudioDevice() {}
__attribute__((weak)) UiSystem& UiSystem::get() {
  static UiSystem s;
  return s;
}
__attribute__((weak)) void UiSystem::deliverPointerEvents() {}

}  // namespace rr
