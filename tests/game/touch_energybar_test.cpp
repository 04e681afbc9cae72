// The HUD energy bar mirrors a fighter's energy counter into its widgets.
#include <gtest/gtest.h>

#include <cmath>

#include "fighter/TovController.h"
#include "platform/core/engine.h"
#include "touch/energybar.h"

namespace rr::test {
namespace {

TEST(EnergyBar, MirrorsTheChosenCounter) {
  Engine::get().reset();
  // Never made live: the fighter's own steps do not run, its fields are data.
  SceneObject& f = Engine::get().createObject("Red");
  auto* tov = f.addComponent<TovController>();
  SceneObject& hud = Engine::get().createObject("Bar");
  auto* img = hud.addComponent<UiImage>();
  auto* slider = hud.addComponent<UiSlider>();
  slider->maxValue = 99;
  slider->wholeNumbers = true;
  auto* label = hud.addComponent<UiText>();
  auto* bar = hud.addComponent<energybar>();
  bar->fill = img;
  bar->slider = slider;
  bar->label = label;

  bar->onFrame();  // no fighter yet: an empty bar
  EXPECT_FLOAT_EQ(img->fillAmount(), 0);
  EXPECT_EQ(label->text, "0");
  bar->fighter = tov;

  struct Case {
    bool second;
    float p1, p2;
    float fill, sliderValue;
    const char* text;
    bool low;
  } cases[] = {
      {false, 49.5f, 5, 0.5f, 50, "50", false},
      {false, 99.1f, 5, 1, 99, "99", false},  // regeneration settles just above 99
      {false, 12, 80, 12 / 99.0f, 12, "12", true},
      {false, 0, 80, 0, 0, "0", true},
      {true, 80, 33, 33 / 99.0f, 33, "33", false},
      {true, 80, NAN, 0, 0, "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p1);
    bar->secondCounter = c.second;
    tov->punchint = c.p1;
    tov->punchint2 = c.p2;
    bar->onFrame();
    EXPECT_NEAR(img->fillAmount(), c.fill, 1e-5f);
    EXPECT_FLOAT_EQ(slider->value(), c.sliderValue);
    EXPECT_EQ(label->text, c.text);
    EXPECT_FLOAT_EQ(img->color.r, c.low ? bar->lowColor.r : bar->normalColor.r);
  }
  Engine::get().reset();
}

}  // namespace
}  // namespace rr::test
