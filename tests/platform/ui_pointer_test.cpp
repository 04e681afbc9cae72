// Pointer routing: hits, bubbling to handlers, per-pointer hover and press,
// hidden widgets, buttons and sliders.
#include "ui_fixture.h"

namespace rr::test {
namespace {

TEST_F(UiTest, ClickGoesDownUpClickAndLabelsPassThrough) {
  SceneObject& b = button("Button", 100, 100, 200, 80);
  SceneObject& label = widget("Label", 0, 0, 200, 80, &b);
  label.addComponent<UiText>()->text = "Punch";
  frame();
  down(0, 150, 120);  // over the label, which is no pointer target
  up(0, 160, 130);
  frame();
  // A tap quicker than a tick: pressed in this tick, released in the next,
  // so the game's frame steps see the press.
  EXPECT_EQ(log(b), (Log{"enter0", "down0"}));
  frame();
  EXPECT_EQ(log(b), (Log{"enter0", "down0", "up0", "click0"}));
  move(0, 10, 10);
  frame();
  EXPECT_EQ(log(b).back(), "exit0");
}

TEST_F(UiTest, TopmostTargetWinsAndPlainImagesBlock) {
  SceneObject& under = button("Under", 0, 0, 400, 400);
  SceneObject& over = button("Over", 0, 0, 100, 100);
  SceneObject& cover = widget("Cover", 300, 300, 100, 100);  // a plain image on top
  cover.addComponent<UiImage>();
  SceneObject& glass = widget("Glass", 200, 200, 50, 50);  // decoration that lets pointers through
  glass.addComponent<UiImage>()->raycastTarget = false;
  frame();
  EXPECT_EQ(UiSystem::get().targetAt(50, 50), &over);
  EXPECT_EQ(UiSystem::get().targetAt(150, 150), &under);
  EXPECT_EQ(UiSystem::get().targetAt(350, 350), nullptr);
  EXPECT_EQ(UiSystem::get().targetAt(210, 210), &under);
  EXPECT_EQ(UiSystem::get().targetAt(500, 500), nullptr);
  // A handler switched off no longer makes its object a target.
  over.getComponent<PointerProbe>()->setEnabled(false);
  over.getComponent<UiImage>()->raycastTarget = false;
  EXPECT_EQ(UiSystem::get().targetAt(50, 50), &under);
}

TEST_F(UiTest, TwoPointersHoldTwoButtonsIndependently) {
  SceneObject& left = button("Left", 0, 600, 100, 100);
  SceneObject& right = button("Right", 1100, 600, 100, 100);
  frame();
  down(1, 50, 650);
  down(2, 1150, 650);
  frame();
  EXPECT_EQ(UiSystem::get().pressedBy(1), &left);
  EXPECT_EQ(UiSystem::get().pressedBy(2), &right);
  // Fingers wobble while held: both stay pressed, nothing is released.
  move(1, 52, 640);
  move(2, 1148, 660);
  frame();
  frame();
  EXPECT_EQ(log(left), (Log{"enter1", "down1", "drag1"}));
  EXPECT_EQ(log(right), (Log{"enter2", "down2", "drag2"}));
  up(1, 52, 640);
  frame();
  EXPECT_EQ(UiSystem::get().pressedBy(1), nullptr);
  EXPECT_EQ(UiSystem::get().pressedBy(2), &right);
  // A lifted finger leaves its widget.
  EXPECT_EQ(log(left), (Log{"enter1", "down1", "drag1", "up1", "click1", "exit1"}));
  EXPECT_EQ(log(right).back(), "drag2");
  // Two fingers on one widget are two pointers there.
  down(3, 1120, 620);
  up(3, 1120, 620);
  frame();
  frame();
  EXPECT_EQ(log(right), (Log{"enter2", "down2", "drag2", "enter3", "down3", "up3", "click3", "exit3"}));
  EXPECT_EQ(UiSystem::get().pressedBy(2), &right);
}

TEST_F(UiTest, ReleaseGoesToThePressedWidgetAfterItMovedOff) {
  SceneObject& a = button("A", 0, 0, 100, 100);
  SceneObject& b = button("B", 200, 0, 100, 100);
  frame();
  down(0, 50, 50);
  move(0, 250, 50);
  up(0, 250, 50);
  frame();
  frame();
  EXPECT_EQ(log(a), (Log{"enter0", "down0", "exit0", "drag0", "up0"}));  // no click
  EXPECT_EQ(log(b), (Log{"enter0"}));                                    // the mouse stays over B
}

TEST_F(UiTest, HiddenWidgetsTakeNoEvents) {
  SceneObject& under = button("Under", 0, 0, 200, 200);
  SceneObject& panel = widget("Panel", 0, 0, 200, 200);
  SceneObject& top = button("Top", 0, 0, 100, 100, &panel);
  panel.setActive(false);  // hiding a parent hides the button in it
  frame();
  down(1, 50, 50);
  up(1, 50, 50);
  frame();
  frame();
  EXPECT_TRUE(log(top).empty());
  EXPECT_EQ(log(under), (Log{"enter1", "down1", "up1", "click1", "exit1"}));

  // Hidden while held: neither its release nor its exit reaches it.
  panel.setActive(true);
  log(under).clear();
  down(1, 50, 50);
  frame();
  EXPECT_EQ(log(top), (Log{"enter1", "down1"}));
  panel.setActive(false);
  up(1, 50, 50);
  frame();
  EXPECT_EQ(log(top), (Log{"enter1", "down1"}));
  EXPECT_EQ(UiSystem::get().pressedBy(1), nullptr);
  // The finger lifts over the widget below: it passes over it, pressing nothing.
  EXPECT_EQ(log(under), (Log{"enter1", "exit1"}));
}

// Hides its widget when released, as a button router hides a used attack button.
class HideOnRelease : public Component, public PointerHandler {
 public:
  void onPointerUp(const PointerEvent&) override { object().setActive(false); }
  static void reflect(Reflect<HideOnRelease>&) {}
};

TEST_F(UiTest, EveryHandlerGetsAnEventThatHidesTheWidget) {
  SceneObject& b = widget("Attack", 0, 0, 100, 100);
  b.addComponent<UiImage>();
  b.addComponent<HideOnRelease>();
  auto* probe = b.addComponent<PointerProbe>();
  frame();
  down(1, 50, 50);
  up(1, 50, 50);
  frame();
  frame();
  // The release reaches the second handler too; the now hidden widget gets
  // no click and no exit.
  EXPECT_EQ(probe->log, (Log{"enter1", "down1", "up1"}));
  EXPECT_FALSE(b.activeSelf());
}

TEST_F(UiTest, RemovedWidgetsAreForgottenSafely) {
  SceneObject& b = button("B", 0, 0, 100, 100);
  frame();
  down(0, 50, 50);
  frame();
  Engine::get().destroy(&b);
  frame();  // removed at the end of this frame
  move(0, 60, 60);
  up(0, 60, 60);
  frame();
  EXPECT_EQ(UiSystem::get().pressedBy(0), nullptr);
  EXPECT_EQ(UiSystem::get().targetAt(50, 50), nullptr);
}

TEST_F(UiTest, ALostReleaseIsMadeUpBeforeTheNextPress) {
  SceneObject& a = button("A", 0, 0, 100, 100);
  SceneObject& b = button("B", 200, 0, 100, 100);
  frame();
  down(1, 50, 50);
  down(1, 250, 50);  // the window never saw finger 1 lift
  frame();
  frame();
  EXPECT_EQ(log(a), (Log{"enter1", "down1", "up1", "exit1"}));
  EXPECT_EQ(log(b), (Log{"enter1", "down1"}));
}

TEST_F(UiTest, ButtonTintsByStateAndClicks) {
  SceneObject& o = widget("Button", 0, 0, 100, 100);
  auto* img = o.addComponent<UiImage>();
  auto* btn = o.addComponent<UiButton>();
  int clicks = 0;
  btn->onClick.addListener([&] { ++clicks; });
  frame();
  move(0, 50, 50);
  frame();
  EXPECT_FLOAT_EQ(img->tint.r, btn->highlightedColor.r);
  down(0, 50, 50);
  frame();
  EXPECT_TRUE(btn->isPressed());
  EXPECT_FLOAT_EQ(img->tint.r, btn->pressedColor.r);
  up(0, 50, 50);
  move(0, 500, 500);
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(img->tint.r, btn->normalColor.r);
  btn->interactable = false;
  down(0, 50, 50);
  up(0, 50, 50);
  frame();
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, SliderDragsInWholeNumbers) {
  // A 0..99 energy-style slider 400 px wide at x 100, with a fill and a handle.
  SceneObject& s = widget("Slider", 100, 100, 400, 40);
  auto* slider = s.addComponent<UiSlider>();
  slider->minValue = 0;
  slider->maxValue = 99;
  slider->wholeNumbers = true;
  SceneObject& fill = widget("Fill", 0, 0, 0, 0, &s);
  SceneObject& handle = widget("Handle", 0, 0, 20, 40, &s);
  slider->fillRect = fill.getComponent<UiTransform>();
  slider->handleRect = handle.getComponent<UiTransform>();
  fill.getComponent<UiTransform>()->anchorMax = {0, 1};
  int changes = 0;
  slider->onValueChanged.addListener([&] { ++changes; });
  frame();

  down(1, 300, 120);  // the middle: 49.5 rounds to 50
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 50);
  EXPECT_EQ(changes, 1);
  struct Step {
    float x, want;
  } steps[] = {{101.9f, 0}, {104.1f, 1}, {1000, 99}, {-50, 0}, {397.9f, 74}, {398, 74}};
  for (auto st : steps) {
    move(1, st.x, 500);  // off the slider vertically still drags
    frame();
    EXPECT_FLOAT_EQ(slider->value(), st.want) << st.x;
  }
  EXPECT_EQ(changes, 6);  // 74 → 74 changes nothing
  EXPECT_FLOAT_EQ(fill.getComponent<UiTransform>()->anchorMax.x, 74.0f / 99);
  EXPECT_FLOAT_EQ(handle.getComponent<UiTransform>()->anchorMin.x, 74.0f / 99);
  // A second finger on the slider does not take it over.
  down(2, 120, 120);
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 74);
  up(1, 398, 500);
  up(2, 120, 120);
  move(2, 400, 120);
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 74);

  // Code sets are clamped and rounded; NaN is ignored.
  slider->setValue(12.4f);
  EXPECT_FLOAT_EQ(slider->value(), 12);
  slider->setValue(150);
  EXPECT_FLOAT_EQ(slider->value(), 99);
  slider->setValue(NAN);
  EXPECT_FLOAT_EQ(slider->value(), 99);
  slider->interactable = false;
  down(0, 110, 120);
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 99);
}

TEST(UiSliderValue, RangeEdgeCases) {
  UiSlider s;
  s.minValue = 0.5f;
  s.maxValue = 2.5f;
  s.wholeNumbers = true;
  s.setValue(0.6f);
  EXPECT_FLOAT_EQ(s.value(), 1);  // rounding stays inside the range
  s.setValue(2.5f);
  EXPECT_FLOAT_EQ(s.value(), 2);
  s.minValue = s.maxValue = 3;
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0);
  EXPECT_FLOAT_EQ(s.value(), 3);
}

}  // namespace
}  // namespace rr::test
