// The props' component classes, registered under the names content uses.
#pragma once

namespace rr {

// donmeDolap, pervaneKontrol, rotatescript, Mermi, Enemy_Bullet_Script, and
// the scenery's own bulletLauncher, targetDummy and arenaSky.
void registerPropsComponents();

}  // namespace rr
