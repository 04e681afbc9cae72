/*
 * Turns the chosen counter into one finite number on start and on each frame, and hands it to
 * whichever widgets are wired.
 */
#include "touch/energybar.h"

#include <algorithm>
#include <cmath>

#include "frame/bounds.h"

namespace rr {

float energybar::energy() const {
  if (!fighter) return 0;
  float e = secondCounter ? fighter->punchint2 : fighter->punchint;
  // A NaN or infinite counter reads as 0, so it cannot reach the division or the widgets.
  return std::isfinite(e) ? e : 0;
}

void energybar::onStart() { show(); }

void energybar::onFrame() { show(); }

void energybar::show() {
  float e = energy();
  if (fill) {
    // With maxEnergy 99, an energy of 49.5 gives 0.5; a maxEnergy of 0 gives an empty bar.
    fill->setFillAmount(maxEnergy > 0 ? e / maxEnergy : 0);
    fill->color = e < lowEnergy ? lowColor : normalColor;
  }
  if (slider) slider->setValue(e);
  // Only the label hides a negative energy.
  if (label) label->setNumber(std::max(0.0f, e), "F0");
}

void energybar::reflect(Reflect<energybar>& r) {
  r.field("fighter", &energybar::fighter)
      .field("secondCounter", &energybar::secondCounter)
      .field("maxEnergy", &energybar::maxEnergy)
      .positive()
      .atMost(GameLimits::kMostEnergy)
      .field("fill", &energybar::fill)
      .field("slider", &energybar::slider)
      .field("label", &energybar::label)
      .field("lowEnergy", &energybar::lowEnergy)
      .range(0, GameLimits::kMostEnergy)
      .field("normalColor", &energybar::normalColor)
      .check(isUnitColour, kUnitColour)
      .field("lowColor", &energybar::lowColor)
      .check(isUnitColour, kUnitColour);
}

}  // namespace rr
