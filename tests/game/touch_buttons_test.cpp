// The on-screen button components: a press handler fires on pointer-down
// only; a hover button grows, shrinks and returns to rest with the pointer.
#include "platform/audio/audio.h"
#include "platform/ui_fixture.h"
#include "touch/PressHandler.h"
#include "touch/hoverbutton.h"
#include "touch/register.h"

namespace rr::test {
namespace {

class Presses : public Component {
 public:
  int count = 0;
  void press() { ++count; }
  static void reflect(Reflect<Presses>& r) { r.method("press", &Presses::press); }
};

class TouchTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    registerTouchComponents();
    registerComponent<Presses>("Presses");
  }
};

TEST_F(TouchTest, PressHandlerFiresOnPointerDownOnly) {
  SceneObject& target = Engine::get().createObject("Target");
  auto* presses = static_cast<Presses*>(target.addComponent("Presses"));
  SceneObject& b = widget("Attack", 0, 0, 100, 100);
  b.addComponent<UiImage>();
  auto* ph = b.addComponent<PressHandler>();
  ph->OnPress.calls.push_back(UiCall(target, "Presses", "press"));
  int heard = 0;
  ph->OnPress.addListener([&] { ++heard; });
  frame();
  down(1, 50, 50);
  frame();
  EXPECT_EQ(presses->count, 1);
  EXPECT_EQ(heard, 1);
  move(1, 60, 60);   // drag
  move(1, 300, 60);  // off
  up(1, 300, 60);    // release elsewhere
  down(0, 10, 10);   // the mouse clicks it
  up(0, 10, 10);
  frame();
  EXPECT_EQ(presses->count, 2);
  EXPECT_EQ(heard, 2);
  // Each handler has its own list.
  PressHandler fresh;
  EXPECT_TRUE(fresh.OnPress.calls.empty());
  EXPECT_EQ(fresh.OnPress.listenerCount(), 0u);
}

// The scale a hover button ends at after a run of its handlers, from rest (2, 3, 7).
TEST(HoverButton, ScaleAfterHandlerSequences) {
  enum Step { Enter, Exit, Down, Up };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    float factor;  // of the rest size in x and y
    int clicks;
  } cases[] = {
      {"enter", {Enter}, 1.05f, 0},
      {"enter twice without exit", {Enter, Enter}, 1.05f * 1.05f, 0},
      {"enter then exit", {Enter, Exit}, 1, 0},
      {"enter, down", {Enter, Down}, 0.95f, 0},
      {"enter, down, up", {Enter, Down, Up}, 1.05f, 1},
      {"down, up, exit", {Down, Up, Exit}, 1, 1},
      {"down after double enter starts from rest", {Enter, Enter, Down}, 0.95f, 0},
      {"up, up", {Up, Up}, 1.05f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::get().reset();
    SceneObject& o = Engine::get().createObject("Button");
    o.transform().localScale = {2, 3, 7};
    auto* hb = o.addComponent<hoverbutton>();
    auto* click = o.addComponent<AudioSource>();
    click->clip = &AudioClip::add("touchTestClick", std::vector<float>(100, 0.5f));
    hb->clickoffsound = click;
    hb->onStart();
    EXPECT_EQ(hb->resetvector, (Vec3{2, 3, 7}));
    PointerEvent e;
    for (Step s : c.steps) {
      if (s == Enter) hb->onPointerEnter(e);
      if (s == Exit) hb->onPointerExit(e);
      if (s == Down) hb->onPointerDown(e);
      if (s == Up) hb->onPointerUp(e);
    }
    Vec3 sc = o.transform().localScale;
    EXPECT_NEAR(sc.x, 2 * c.factor, 1e-5f);
    EXPECT_NEAR(sc.y, 3 * c.factor, 1e-5f);
    EXPECT_FLOAT_EQ(sc.z, 7);  // depth is never touched
    EXPECT_EQ(click->playCount(), static_cast<uint64_t>(c.clicks));
  }
  Engine::get().reset();
}

TEST_F(TouchTest, PointerLeavingAHoverButtonReturnsItToRest) {
  SceneObject& b = widget("Button", 100, 100, 200, 100);
  b.addComponent<UiImage>();
  auto* hb = b.addComponent<hoverbutton>();
  auto* click = b.addComponent<AudioSource>();
  auto* unused = b.addComponent<AudioSource>();
  click->clip = unused->clip = &AudioClip::add("touchTestClick", std::vector<float>(100, 0.5f));
  hb->clickonsound = unused;
  hb->clickoffsound = click;
  frame();  // first-frame step takes the rest size
  auto scale = [&] { return b.transform().localScale.x; };

  move(0, 150, 150);
  frame();
  EXPECT_FLOAT_EQ(scale(), 1.05f);
  down(0, 150, 150);
  frame();
  EXPECT_FLOAT_EQ(scale(), 0.95f);
  // Pressed and dragged off: the exit puts it back to rest at once...
  move(0, 600, 600);
  frame();
  EXPECT_FLOAT_EQ(scale(), 1);
  // ...and the release that reaches it afterwards leaves it grown, with a
  // click, until its next exit.
  up(0, 600, 600);
  frame();
  EXPECT_FLOAT_EQ(scale(), 1.05f);
  EXPECT_EQ(click->playCount(), 1u);
  EXPECT_EQ(unused->playCount(), 0u);
  move(0, 150, 150);
  move(0, 600, 600);
  frame();
  EXPECT_FLOAT_EQ(scale(), 1);

  // A tap with a finger ends at rest: up grows it, the lifted finger leaves.
  down(1, 150, 150);
  up(1, 150, 150);
  frame();  // pressed in this tick, released in the next
  EXPECT_FLOAT_EQ(scale(), 0.95f);
  frame();
  EXPECT_FLOAT_EQ(scale(), 1);
  EXPECT_EQ(click->playCount(), 2u);
  // The grown button is hit by its grown size: a point just outside the rest
  // rectangle is inside it while hovered.
  move(0, 150, 150);
  frame();
  EXPECT_EQ(UiSystem::get().targetAt(302, 150), &b);
}

}  // namespace
}  // namespace rr::test
