// The front end's component classes (placeholders until the menus are made).
#pragma once

namespace rr {

// Registers winnerBoard and matchStarter.
void registerFrontendComponents();

}  // namespace rr
