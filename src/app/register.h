// Registration of every component class the game's content can name: the
// engine's own (physics, audio, render, services, UI) and each game folder's
// (its register.h). The one place that registers game components.
#pragma once

namespace rr {

void registerGameComponents();

}  // namespace rr
