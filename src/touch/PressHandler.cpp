/*
 * Lists OnPress under its name, the one field this handler reflects.
 */
#include "touch/PressHandler.h"

namespace rr {

void PressHandler::reflect(Reflect<PressHandler>& r) { r.field("OnPress", &PressHandler::OnPress); }

}  // namespace rr
