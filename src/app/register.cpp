/*
 * Calls the registration function of each engine part and then of each game folder, so that
 * content can name their components. The Runtime constructor runs it before it loads the build
 * settings or a scene, and again for each further Runtime in the same process. A new folder with
 * components needs its call here.
 */
#include "app/register.h"

#include "autoplay/register.h"
#include "bot/register.h"
#include "cameras/register.h"
#include "combat/register.h"
#include "controls/register.h"
#include "fighter/register.h"
#include "frontend/register.h"
#include "match/register.h"
#include "platform/audio/audio.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/services/feedback.h"
#include "platform/ui/ui.h"
#include "props/register.h"
#include "touch/register.h"

namespace rr {

void registerGameComponents() {
  // The engine's.
  registerPhysicsComponents();
  registerAudioComponents();
  registerRenderComponents();
  registerServiceComponents();
  registerUiComponents();
  // Each game folder's.
  registerTouchComponents();
  registerFighterComponents();
  registerMatchComponents();
  registerBotComponents();
  registerCombatComponents();
  registerCamerasComponents();
  registerFrontendComponents();
  registerPropsComponents();
  registerControlsComponents();
  registerAutoplayComponents();
}

}  // namespace rr
