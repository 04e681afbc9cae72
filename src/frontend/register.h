// The front end's component classes (placeholders until the menus are made).
#pragma once

namespace rr {

// Registers winnerBoard, matchStarter and tarafmove (the swaying decorations).
void registerFrontendComponents();

}  // namespace rr
