// Canvas scaling, anchored rectangles, local scale and the draw list.
#include <algorithm>
#include <cmath>

#include "ui_fixture.h"

namespace rr::test {
namespace {

// The tolerance absorbs float rounding from scaling. Callers dereference screenRect's result
// directly, so the object must have a rectangle on screen.
void expectRect(const UiRect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.w, w, 1e-3f);
  EXPECT_NEAR(r.h, h, 1e-3f);
}

// The size is added to the span between the anchors, and the pivot is the point held in place. For
// "stretch with margins" the width is 400 - 20 = 380; the pivot lies at 100 + 0.5 * 400 = 300, so
// the left edge is 300 - 0.5 * 380 = 110. With -500 the width would be -100 and is clamped to 0,
// which leaves x at the pivot, 300.
TEST(UiTransformLayout, AnchorsPivotAndOffsets) {
  const UiRect parent{100, 50, 400, 200};
  struct Case {
    const char* what;
    UiVec2 aMin, aMax, pivot, pos, size;
    UiRect want;
  } cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
      {"bottom-left corner, pivot bottom-left, moved up",
       {0, 1},
       {0, 1},
       {0, 1},
       {10, -20},
       {60, 30},
       {110, 200, 60, 30}},
      {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {440, 190, 50, 50}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60, 380, 180}},
      {"top strip stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 24}, {108, 58, 384, 24}},
      {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {100, 50, 200, 200}},
      {"margins wider than the parent: empty, at the pivot",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-500, -10},
       {300, 55, 0, 190}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiTransform t;
    t.anchorMin = c.aMin;
    t.anchorMax = c.aMax;
    t.pivot = c.pivot;
    t.position = c.pos;
    t.size = c.size;
    UiRect r = t.layout(parent);
    expectRect(r, c.want.x, c.want.y, c.want.w, c.want.h);
  }
}

TEST(CanvasScale, MatchesWidthHeightOrBlend) {
  Canvas c;  // 1280 × 720, match 0.5
  EXPECT_FLOAT_EQ(c.scaleFor(1280, 720), 1);
  EXPECT_FLOAT_EQ(c.scaleFor(2560, 1440), 2);
  // The two ratios differ slightly here, 854 / 1280 = 0.6672 against 480 / 720 = 0.6667, so the
  // blend needs a looser tolerance.
  EXPECT_NEAR(c.scaleFor(854, 480), 480.0f / 720, 1e-3f);
  // Wider than the reference: the blend sits between the two ratios.
  float s = c.scaleFor(2560, 720);
  // The blend is geometric: the ratios 2 and 1 at match 0.5 give 2^0.5 * 1^0.5 = 1.414, where a
  // plain average would give 1.5.
  EXPECT_NEAR(s, std::sqrt(2.0f), 1e-4f);
  // Match 0 follows the width ratio alone, 2560 / 1280 = 2, and match 1 the height ratio alone,
  // 720 / 720 = 1.
  c.match = 0;
  EXPECT_NEAR(c.scaleFor(2560, 720), 2, 1e-5f);
  c.match = 1;
  EXPECT_NEAR(c.scaleFor(2560, 720), 1, 1e-5f);
  c.referenceWidth = 0;  // a broken reference never divides by zero
  EXPECT_FLOAT_EQ(c.scaleFor(1280, 720), 1);
}

TEST(CanvasScale, ExpandFitsTheReferenceInsideAnyWindowAndPortraitTurnsIt) {
  Canvas c;
  // Expanding takes the smaller of the two ratios, so no part of the reference is cut off. At 1024
  // × 768 they are 0.8 and 1.067; 0.8 wins and the canvas becomes 1280 × 960 reference pixels.
  c.expand = true;
  c.portraitReferenceWidth = 720;
  c.portraitReferenceHeight = 1280;
  struct Case {
    const char* what;
    int w, h;
    // Portrait needs a height strictly greater than the width, so 800 × 800 still uses the
    // landscape reference and scales by 800 / 1280 = 0.625.
    bool portrait;
    float scale;  // the reference (turned in portrait) fits, touching two sides
  } cases[] = {
      {"16:9", 1280, 720, false, 1},
      {"16:9 small", 854, 480, false, 480.0f / 720},
      {"4:3 gains height", 1024, 768, false, 0.8f},
      {"21:9 gains width", 2520, 1080, false, 1.5f},
      {"9:16", 720, 1280, true, 1},
      {"tall phone 9:19.5", 1080, 2340, true, 1.5f},
      {"square is landscape", 800, 800, false, 800.0f / 1280},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(c.portraitFor(k.w, k.h), k.portrait);
    EXPECT_NEAR(c.scaleFor(k.w, k.h), k.scale, 1e-5f);
  }
  // Without a portrait reference a tall window keeps the landscape one.
  c.portraitReferenceWidth = 0;
  // A zero portrait width is enough to switch portrait off, even with the portrait height still
  // set. The scale is then the smaller of 720 / 1280 and 1280 / 720.
  EXPECT_FALSE(c.portraitFor(720, 1280));
  EXPECT_NEAR(c.scaleFor(720, 1280), 720.0f / 1280, 1e-5f);
}

TEST(UiTransformLayout, PortraitValuesTakeOverOnlyWhereGiven) {
  const UiRect parent{0, 0, 720, 1280};
  UiTransform t;
  t.anchorMin = t.anchorMax = {0, 1};
  t.pivot = {0.5f, 0.5f};
  t.position = {316, -84};
  t.size = {112, 112};
  // The pivot lies at (316, 1280 - 84) = (316, 1196), and half the size, 56, comes off each way to
  // give (260, 1140).
  expectRect(t.layout(parent, true), 260, 1140, 112, 112);  // nothing given: the landscape layout
  t.portraitPosition = {130, UiTransform::kSame};           // only x moves
  expectRect(t.layout(parent, true), 74, 1140, 112, 112);
  expectRect(t.layout(parent, false), 260, 1140, 112, 112);
  // Only the position's y still comes from landscape: the anchor is now the top-right corner, so y
  // is 0 - 84 = -84, and x is 720 + 130 - 50 = 800.
  t.portraitAnchorMin = t.portraitAnchorMax = {1, 0};
  t.portraitPivot = {1, 0};
  t.portraitSize = {50, 20};
  expectRect(t.layout(parent, true), 720 + 130 - 50, -84, 50, 20);
}

TEST_F(UiTest, APortraitWindowLaysOutThePortraitLayoutAndScale) {
  auto* c = canvas->getComponent<Canvas>();
  c->expand = true;
  c->portraitReferenceWidth = 720;
  c->portraitReferenceHeight = 1280;
  // Red's punch button: right of the walk buttons in landscape, above them
  // and half the size in portrait.
  SceneObject& b = widget("Punch", 316, -84, 112, 112);
  auto* t = b.getComponent<UiTransform>();
  t->anchorMin = t->anchorMax = {0, 1};
  t->pivot = {0.5f, 0.5f};
  t->portraitPosition = {130, -200};
  t->portraitScale = 0.5f;
  SceneObject& face = widget("Face", 0, 0, 112, 112, &b);
  frame();
  // At 1280 × 720 the scale is 1 and the landscape values apply: x is 316 - 56 = 260 and y is 720
  // - 84 - 56 = 580.
  expectRect(*UiSystem::get().screenRect(b), 260, 580, 112, 112);
  UiSystem::get().setScreenSize(360, 640);  // half of 720 × 1280
  // No frame runs after the resize, so the rectangle must follow the new screen size at once. The
  // pivot is at (130, 1280 - 200) = (130, 1080), portraitScale halves 112 to 56, and the canvas
  // scale of 0.5 makes that 28 pixels on screen, starting at (51, 526).
  expectRect(*UiSystem::get().screenRect(b), (130 - 28) * 0.5f, (1080 - 28) * 0.5f, 28, 28);
  // Face has no portrait values of its own; it matches the button because the parent's
  // portraitScale carries down to its children.
  expectRect(*UiSystem::get().screenRect(face), (130 - 28) * 0.5f, (1080 - 28) * 0.5f, 28, 28);
  // The pointer finds it where it is drawn.
  EXPECT_EQ(UiSystem::get().targetAt(65, 540), nullptr);  // no pointer target on it yet
  b.addComponent<PointerProbe>();
  // The point is the middle of the drawn rectangle, which spans 51 to 79 across and 526 to 554
  // down.
  EXPECT_EQ(UiSystem::get().targetAt(65, 540), &b);
  EXPECT_EQ(UiSystem::get().targetAt(130, 290), nullptr);  // where landscape had it
}

TEST_F(UiTest, ScreenRectsFollowCanvasScaleAndNesting) {
  SceneObject& panel = widget("Panel", 100, 100, 400, 200);
  SceneObject& child = widget("Child", 10, 20, 50, 50, &panel);
  auto* ct = child.getComponent<UiTransform>();
  ct->anchorMin = ct->anchorMax = {1, 1};  // bottom-right of the panel
  ct->pivot = {1, 1};
  ct->position = {-10, -10};
  frame();
  // The panel's bottom-right corner is (500, 300); stepping back 10 for the offset and 50 for the
  // size gives (440, 240).
  expectRect(*UiSystem::get().screenRect(child), 440, 240, 50, 50);
  UiSystem::get().setScreenSize(2560, 1440);
  expectRect(*UiSystem::get().screenRect(panel), 200, 200, 800, 400);
  expectRect(*UiSystem::get().screenRect(child), 880, 480, 100, 100);
  // Anchored to the right edge, a child stays there on a wider window.
  UiSystem::get().setScreenSize(1280, 720);
  auto* pt = panel.getComponent<UiTransform>();
  pt->anchorMin = pt->anchorMax = pt->pivot = {1, 0};
  pt->position = {0, 0};
  UiSystem::get().setScreenSize(1600, 720);
  float s = canvas->getComponent<Canvas>()->scaleFor(1600, 720);
  UiRect r = *UiSystem::get().screenRect(panel);
  // The width ratio is 1.25 and the height ratio 1, so the scale is about 1.118 and the canvas
  // about 1431 reference pixels wide. The right edge lands on 1600 only if anchors resolve against
  // that widened canvas, not against the reference width of 1280.
  EXPECT_NEAR(r.x + r.w, 1600, 1e-3f);
  EXPECT_NEAR(r.w, 400 * s, 1e-3f);
}

TEST_F(UiTest, LocalScaleGrowsAboutThePivotWithChildren) {
  SceneObject& b = widget("B", 100, 100, 200, 100);
  SceneObject& label = widget("Label", 0, 0, 200, 100, &b);
  auto* t = b.getComponent<UiTransform>();
  // Moving the pivot to the centre requires the new position below as well; with the old (100,
  // 100) the whole widget would shift up and left by half its size.
  t->pivot = {0.5f, 0.5f};
  t->position = {200, 150};  // centre stays at (200, 150)
  b.transform().localScale = {1.5f, 0.5f, 1};
  frame();
  // Unscaled, the button covers 100 to 300 across and 100 to 200 down. Scaling by 1.5 and 0.5
  // about (200, 150) makes it 300 × 50, from (50, 125).
  expectRect(*UiSystem::get().screenRect(b), 50, 125, 300, 50);
  expectRect(*UiSystem::get().screenRect(label), 50, 125, 300, 50);
}

TEST_F(UiTest, DrawListInTreeOrderAndHiddenDrawNothing) {
  SceneObject& back = widget("Back", 0, 0, 400, 100);
  auto* img = back.addComponent<UiImage>();
  img->color = {0.2f, 0.3f, 0.4f, 1};
  img->cornerRadius = 500;  // more than the rectangle allows
  SceneObject& bar = widget("Bar", 0, 0, 400, 100, &back);
  auto* fill = bar.addComponent<UiImage>();
  fill->fillMethod = UiFill::Horizontal;
  fill->fillOrigin = UiAlign::Right;
  fill->setFillAmount(0.25f);
  SceneObject& text = widget("Text", 0, 0, 400, 100, &back);
  auto* label = text.addComponent<UiText>();
  label->text = "Round 1\nFight!";
  label->fontSize = 20;
  label->bold = true;
  SceneObject& hidden = widget("Hidden", 0, 0, 10, 10);
  hidden.addComponent<UiImage>();
  // Two ways of hiding are covered: here the whole object is inactive, while Off below stays
  // active with just its image disabled. Neither may add a command.
  hidden.setActive(false);
  SceneObject& off = widget("Off", 0, 0, 10, 10);
  off.addComponent<UiImage>()->setEnabled(false);
  frame();

  UiDrawList dl;
  UiSystem::get().buildDrawList(dl);
  // Back and Bar give one rectangle each, and the text gives one command per line, split at the
  // newline.
  ASSERT_EQ(dl.cmds.size(), 4u);
  EXPECT_EQ(dl.cmds[0].kind, UiDrawCmd::Kind::Rect);
  EXPECT_FLOAT_EQ(dl.cmds[0].g, 0.3f);
  EXPECT_FLOAT_EQ(dl.cmds[0].cornerRadius, 50);   // half the height at most
  expectRect(dl.cmds[1].rect, 300, 0, 100, 100);  // a quarter, from the right
  EXPECT_EQ(dl.cmds[2].text, "Round 1");
  EXPECT_EQ(dl.cmds[3].text, "Fight!");
  EXPECT_TRUE(dl.cmds[3].bold);
  EXPECT_GT(dl.cmds[3].rect.y, dl.cmds[2].rect.y);
  // The two lines sit centred about the label's middle.
  float mid = (dl.cmds[2].rect.y + dl.cmds[3].rect.y + dl.cmds[3].rect.h) / 2;
  // The middle is taken from the top of the first line to the bottom of the last, and must be half
  // the label's height of 100.
  EXPECT_NEAR(mid, 50, 1e-3f);

  fill->setFillAmount(0);
  // Bar and Text are children of Back, so deactivating Back has to silence them too.
  back.setActive(false);
  dl.cmds.clear();
  UiSystem::get().buildDrawList(dl);
  EXPECT_TRUE(dl.cmds.empty());
}

TEST_F(UiTest, CanvasesDrawBySortOrder) {
  SceneObject& top = Engine::get().createObject("Top");
  top.addComponent<Canvas>()->sortOrder = 5;
  widget("OnTop", 0, 0, 10, 10, &top).addComponent<UiImage>()->color = {1, 0, 0, 1};
  widget("Below", 0, 0, 10, 10).addComponent<UiImage>()->color = {0, 0, 1, 1};
  frame();
  UiDrawList dl;
  UiSystem::get().buildDrawList(dl);
  // Commands are painted from first to last, so the canvas with the higher sortOrder must come
  // later to lie on top: blue first, then red.
  ASSERT_EQ(dl.cmds.size(), 2u);
  EXPECT_FLOAT_EQ(dl.cmds[0].b, 1);
  EXPECT_FLOAT_EQ(dl.cmds[1].r, 1);
}

TEST_F(UiTest, BestFitShrinksTextToTheWidth) {
  SceneObject& o = widget("Label", 0, 0, 100, 40);
  auto* t = o.addComponent<UiText>();
  t->text = "Blue wins the match!";
  t->fontSize = 40;
  t->bestFit = true;
  t->minFontSize = 4;
  frame();
  UiDrawList dl;
  UiSystem::get().buildDrawList(dl);
  ASSERT_EQ(dl.cmds.size(), 1u);
  EXPECT_LT(dl.cmds[0].fontSize, 40);
  // The text is measured again at the chosen size; the extra half pixel leaves room for rounding
  // in the fit.
  EXPECT_LE(uiTextWidth(t->text, dl.cmds[0].fontSize, false), 100.5f);
  t->minFontSize = 30;  // the floor wins over fitting
  dl.cmds.clear();
  UiSystem::get().buildDrawList(dl);
  // At the floor the size is exactly minFontSize, even if the text then runs past its 100 pixels.
  EXPECT_FLOAT_EQ(dl.cmds[0].fontSize, 30);
}

TEST_F(UiTest, AnOutlinedTextDrawsItsOutlineAroundAndUnderIt) {
  SceneObject& o = widget("Label", 0, 0, 200, 100);
  auto* t = o.addComponent<UiText>();
  t->text = "K.O.";
  t->color = {1, 0.8f, 0.2f, 0.5f};
  t->outlineColor = {0, 0, 0, 1};
  t->outlineWidth = 3;
  frame();
  const UiDrawList dl = drawn();
  ASSERT_EQ(dl.cmds.size(), 9u);  // eight around, then the text itself
  const UiDrawCmd& text = dl.cmds.back();
  EXPECT_FLOAT_EQ(text.r, 1);
  for (size_t i = 0; i < 8; ++i) {
    const UiDrawCmd& c = dl.cmds[i];
    EXPECT_EQ(c.text, "K.O.");
    EXPECT_FLOAT_EQ(c.r, 0);
    // The outline's own alpha of 1 is multiplied by the text's 0.5, so a fading text takes its
    // outline with it.
    EXPECT_FLOAT_EQ(c.a, 0.5f);  // as opaque as the text
    // The larger of the two offsets must be 3, so the copies sit on a square ring: a diagonal one
    // is moved by 3 on both axes, not by 3 along the diagonal.
    EXPECT_FLOAT_EQ(std::max(std::fabs(c.rect.x - text.rect.x), std::fabs(c.rect.y - text.rect.y)), 3);
  }
  t->outlineColor.a = 0;  // no outline
  EXPECT_EQ(drawn().cmds.size(), 1u);
}

TEST_F(UiTest, AFadedGroupDrawsThatMuchLessOrNothingAndStillTakesAPress) {
  SceneObject& group = button("Group", 0, 0, 100, 100);
  group.getComponent<UiImage>()->color = {1, 1, 1, 0.8f};
  auto* g = group.addComponent<UiGroup>();
  SceneObject& child = widget("Label", 0, 0, 100, 100, &group);
  child.addComponent<UiText>()->text = "L";
  g->alpha = 0.5f;
  frame();
  const UiDrawList half = drawn();
  ASSERT_EQ(half.cmds.size(), 2u);
  // Group alpha multiplies each colour's own alpha: 0.8 * 0.5 = 0.4 for the image, and 1 * 0.5 =
  // 0.5 for the label.
  EXPECT_FLOAT_EQ(half.cmds[0].a, 0.4f);
  EXPECT_FLOAT_EQ(half.cmds[1].a, 0.5f);  // the child too
  g->alpha = 0;
  EXPECT_TRUE(drawn().cmds.empty());
  down(1, 50, 50);
  frame();
  // Zero alpha removes the drawing but not the pointer target, and a press by a new pointer enters
  // before it goes down.
  EXPECT_EQ(log(group), (Log{"enter1", "down1"}));
}

TEST(UiTextWidth, DejaVuMetrics) {
  float a = uiTextWidth("Red wins!", 20, false);
  EXPECT_GT(a, 40);
  EXPECT_LT(a, 120);
  EXPECT_NEAR(uiTextWidth("Red wins!", 40, false), 2 * a, 0.01f);
  EXPECT_GT(uiTextWidth("Red wins!", 20, true), a);
  // Kerning pulls the pair together, so a string's width is not the sum of its letters' widths.
  EXPECT_LT(uiTextWidth("AV", 30, false), uiTextWidth("A", 30, false) + uiTextWidth("V", 30, false));
  // Text of several lines is as wide as its widest line.
  EXPECT_FLOAT_EQ(uiTextWidth("ab\nabcd\nc", 16, false), uiTextWidth("abcd", 16, false));
  EXPECT_EQ(uiTextWidth("", 16, false), 0);
  EXPECT_EQ(uiTextWidth("abc", 0, false), 0);
  // The byte 0xff can never occur in valid UTF-8; measuring must get past it and still count the
  // é.
  EXPECT_GT(uiTextWidth("\xc3\xa9\xff", 16, false), 0);  // é then a broken byte
}

TEST(UiImageFill, ClampedToUnitRange) {
  struct Case {
    float set, want;
  } cases[] = {{0.5f, 0.5f}, {1.5f, 1}, {-0.2f, 0}, {NAN, 0}, {1, 1}, {0, 0}};
  for (auto c : cases) {
    UiImage img;
    img.setFillAmount(c.set);
    EXPECT_FLOAT_EQ(img.fillAmount(), c.want) << c.set;
  }
}

// Halves round away from zero, so 2.5 gives "3" and -2.5 gives "-3", where printf's usual rounding
// to even would give 2 and -2. A negative that rounds to zero loses its sign: -0.3 gives "0".
TEST(UiTextFormat, NumberFormats) {
  struct Case {
    // Rounding has to follow the decimal digits as written: 1.005 is stored slightly below that
    // value, yet "1.01" is wanted. 1e20 is too large for a 64-bit integer, so formatting cannot
    // pass through one.
    double v;
    // The number after D is a minimum count of digits without the sign, so -7 with "D3" gives
    // "-007". An unknown format such as "X9" falls back to the plain number.
    const char* fmt;
    const char* want;
  } cases[] = {
      {3.14159, "F2", "3.14"},
      {2.5, "F0", "3"},
      {3.5, "F0", "4"},
      {-2.5, "F0", "-3"},
      {99, "F0", "99"},
      {-0.3, "F0", "0"},
      {1.005, "F2", "1.01"},
      {0.125, "F2", "0.13"},
      {9.996, "F2", "10.00"},
      {0.0004, "F2", "0.00"},
      {1.0, "F2", "1.00"},
      {-1.256, "F2", "-1.26"},
      {1.1f, "F2", "1.10"},
      {0.75, "F", "0.75"},
      {42.6, "D", "43"},
      {-7, "D3", "-007"},
      {12, "D3", "012"},
      {0.1, "", "0.1"},
      {1e20, "F0", "100000000000000000000"},
      {5, "X9", "5"},
  };
  for (auto c : cases) EXPECT_EQ(formatNumber(c.v, c.fmt), c.want) << c.v << " " << c.fmt;
  UiText t;
  t.setNumber(1.5, "F2");
  EXPECT_EQ(t.text, "1.50");
}

}  // namespace
}  // namespace rr::test
