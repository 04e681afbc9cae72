/*
 * Enters AutoplayBrain in the component registry under its own class name.
 */
#include "autoplay/register.h"

#include "autoplay/autoplay_brain.h"
#include "platform/core/reflect.h"

namespace rr {

void registerAutoplayComponents() { registerComponent<AutoplayBrain>("AutoplayBrain"); }

}  // namespace rr
