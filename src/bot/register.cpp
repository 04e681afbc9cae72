#include "bot/register.h"

#include "bot/botControl.h"
#include "platform/core/reflect.h"

namespace rr {

void registerBotComponents() { registerComponent<botControl>("botControl"); }

}  // namespace rr
