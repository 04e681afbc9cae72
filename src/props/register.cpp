/*
 * Ties each props class to a string literal independent of its C++ name: renaming a class must
 * leave its string alone or content naming it stops matching, and a new component needs its own
 * line here.
 */
#include "props/register.h"

#include "platform/core/reflect.h"
#include "props/Enemy_Bullet_Script.h"
#include "props/Mermi.h"
#include "props/arena_sky.h"
#include "props/bullet_launcher.h"
#include "props/donmeDolap.h"
#include "props/pervaneKontrol.h"
#include "props/rotatescript.h"
#include "props/target_dummy.h"

namespace rr {

void registerPropsComponents() {
  registerComponent<donmeDolap>("donmeDolap");
  registerComponent<pervaneKontrol>("pervaneKontrol");
  registerComponent<rotatescript>("rotatescript");
  registerComponent<Mermi>("Mermi");
  registerComponent<Enemy_Bullet_Script>("Enemy_Bullet_Script");
  registerComponent<bulletLauncher>("bulletLauncher");
  registerComponent<targetDummy>("targetDummy");
  registerComponent<arenaSky>("arenaSky");
}

}  // namespace rr
