// What the renderer puts on screen, checked pixel by pixel in an offscreen
// window (SDL's offscreen driver, GL over EGL: no display needed): scenes
// built in code, the UI's draw commands, render targets, particles, shadows.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/render/components.h"
#include "platform/render/internal/font.h"
#include "platform/render/internal/renderer.h"
#include "platform/services/ads.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "window_support.h"

namespace rr {
namespace {

using test::Blob;
using test::findColour;

constexpr int kW = 320, kH = 180;

class RenderTest : public ::testing::Test {
 protected:
  std::unique_ptr<Window> window;
  std::filesystem::path dir;

  void SetUp() override {
    dir = test::scratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Engine::get().reset();
    UiSystem::get().reset();
    registerRenderComponents();
    AdService::select("none");
    openWindow();
  }
  // A new offscreen window (and with it a new renderer).
  void openWindow() {
    window.reset();
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.offscreen = true;
    std::string err;
    window = Window::open(o, err);
    ASSERT_TRUE(window) << err;
  }
  void TearDown() override {
    window.reset();
    Engine::get().reset();
    AdService::select("demo");
    std::filesystem::remove_all(dir);
  }

  SceneObject& object(const char* name, Vec3 pos, Quat rot = Quat::identity()) {
    SceneObject& o = Engine::get().createObject(name);
    o.transform().localPosition = pos;
    o.transform().localRotation = rot;
    return o;
  }
  Camera& camera(Vec3 pos = {0, 0, 0}, Quat rot = Quat::identity(), float fov = 40) {
    SceneObject& o = object("Camera", pos, rot);
    auto* c = o.addComponent<Camera>();
    c->fieldOfView = fov;
    c->background = {0.1f, 0.1f, 0.1f, 1};
    return *c;
  }
  MeshRenderer& mesh(const char* name, const char* shape, Vec3 pos, Color color) {
    auto* m = object(name, pos).addComponent<MeshRenderer>();
    m->shape = shape;
    m->color = color;
    return *m;
  }
  Light& sun(Vec3 eulerDeg, bool shadows) {
    auto* l = object("Sun", {}, Quat::euler(eulerDeg)).addComponent<Light>();
    l->kind = "directional";
    l->shadows = shadows;
    return *l;
  }
  Image frame() {
    Engine::get().activatePending();
    window->render();
    auto path = dir / "frame.png";
    EXPECT_TRUE(window->saveScreenshot(path.string()));
    return test::readPng(path);
  }
};

TEST_F(RenderTest, TheWorldIsSeenWithPlusXToTheRightAndTheFramesAreTheWindowSize) {
  camera();
  sun({50, 20, 0}, false);
  mesh("RedBox", "box", {-1.2f, 0, 6}, {0.9f, 0.1f, 0.1f, 1});
  mesh("BlueBall", "sphere", {1.2f, 0, 6}, {0.1f, 0.2f, 0.95f, 1});
  Image img = frame();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  Blob red = findColour(img, test::isRed, 0, 0, 1, 1);
  Blob blue = findColour(img, test::isBlue, 0, 0, 1, 1);
  ASSERT_GT(red.count, 300);
  ASSERT_GT(blue.count, 300);
  EXPECT_LT(red.cx, 0.45);
  EXPECT_GT(blue.cx, 0.55);
  EXPECT_NEAR(red.cy, 0.5, 0.05);
  // Front faces are drawn, back faces culled: a closed box shows colour, not
  // the background through it, at its middle.
  const uint8_t* mid = img.pixel(static_cast<int>(red.cx * kW), static_cast<int>(red.cy * kH));
  EXPECT_TRUE(test::isRed(mid));
}

TEST_F(RenderTest, ANarrowerFieldOfViewMakesThingsBigger) {
  Camera& cam = camera({0, 0, 0}, Quat::identity(), 50);
  sun({50, 20, 0}, false);
  mesh("RedBox", "capsule", {0, 0, 8}, {0.9f, 0.1f, 0.1f, 1});
  int wide = findColour(frame(), test::isRed, 0, 0, 1, 1).count;
  cam.fieldOfView = 20;
  int narrow = findColour(frame(), test::isRed, 0, 0, 1, 1).count;
  ASSERT_GT(wide, 50);
  // Area grows with the square of tan(fov/2): about 6.5 times here.
  EXPECT_GT(narrow, 4 * wide);
}

TEST_F(RenderTest, TheSunCastsAShadowOnTheFloor) {
  camera({0, 4, -6}, Quat::euler(35, 0, 0), 40);
  sun({90, 0, 0}, true);  // straight down
  mesh("Floor", "box", {0, -0.05f, 0}, {0.9f, 0.9f, 0.9f, 1}).size = {8, 0.1f, 8};
  MeshRenderer& roof = mesh("Roof", "box", {-1.5f, 1.0f, 0}, {0.9f, 0.1f, 0.1f, 1});
  roof.size = {1.2f, 0.1f, 1.2f};
  Image img = frame();
  // The floor straight under the roof against open floor, on the same row.
  // Project: the floor point (x, 0, 0) seen from the camera.
  auto brightness = [&](float x) {
    // Camera 4 up, 6 back, pitched 35° down: the floor at z = 0 lands on the
    // same screen row for every x; find it from the geometry.
    Vec3 p{x, 0, 0}, eye{0, 4, -6};
    Quat r = Quat::euler(35, 0, 0);
    Vec3 v = r.conjugate() * (p - eye);
    float t = 1.0f / std::tan(20 * kDeg2Rad);
    float sx = (v.x / v.z) * t / (static_cast<float>(kW) / kH);
    float sy = (v.y / v.z) * t;
    int px = static_cast<int>((sx * 0.5f + 0.5f) * kW), py = static_cast<int>((0.5f - sy * 0.5f) * kH);
    const uint8_t* q = img.pixel(std::clamp(px, 0, kW - 1), std::clamp(py, 0, kH - 1));
    return q[0] + q[1] + q[2];
  };
  int shaded = brightness(-1.5f), open = brightness(1.5f);
  EXPECT_LT(shaded, open * 0.8) << "shaded " << shaded << ", open " << open;
  // Scenery far off to one side that casts no shadow (an arena's backdrop)
  // leaves the shadow where it is: the sun's box follows what casts.
  MeshRenderer& backdrop = mesh("Backdrop", "box", {70, 2, 30}, {0.3f, 0.5f, 0.8f, 1});
  backdrop.size = {4, 4, 4};
  backdrop.castShadows = false;
  img = frame();
  EXPECT_LT(brightness(-1.5f), brightness(1.5f) * 0.8) << "with a backdrop 76 m away";
  backdrop.object().setActive(false);
  roof.castShadows = false;
  img = frame();
  EXPECT_NEAR(brightness(-1.5f), brightness(1.5f), 0.1 * brightness(1.5f));
}

// The shadow map is drawn again only where casters moved, came or went: a
// caster that starts moving while another stops, and one switched off, leave
// the picture a renderer drawing the whole map at once makes. (The two tall
// boxes at the sides hold the sun's box still while the rest move between
// them.)
TEST_F(RenderTest, ShadowsRedrawnWhereCastersChangedMatchAWholeRedraw) {
  camera({0, 5, -7}, Quat::euler(35, 0, 0), 50);
  sun({70, 30, 0}, true);
  mesh("Floor", "box", {0, -0.05f, 0}, {0.8f, 0.8f, 0.8f, 1}).size = {8, 0.1f, 8};
  mesh("Left", "box", {-2, 1, 0}, {0.9f, 0.2f, 0.2f, 1}).size = {1, 2, 2};
  mesh("Right", "box", {2, 1, 0}, {0.2f, 0.9f, 0.2f, 1}).size = {1, 2, 2};
  MeshRenderer& a = mesh("A", "sphere", {-0.5f, 1, 0.5f}, {0.9f, 0.9f, 0.2f, 1});
  MeshRenderer& b = mesh("B", "sphere", {0.5f, 1.2f, -0.5f}, {0.2f, 0.2f, 0.9f, 1});
  a.size = b.size = {0.6f, 0.6f, 0.6f};
  frame();
  auto redrawnWhole = [&] {
    openWindow();
    return window ? frame() : Image{};
  };
  a.transform().localPosition = {-0.3f, 1, 0.3f};  // A moves, B stands
  frame();
  b.transform().localPosition = {0.3f, 1.1f, -0.2f};  // B moves, A stops
  Image moved = frame();
  EXPECT_TRUE(moved.rgba == redrawnWhole().rgba) << "after one caster stopped and another moved";
  a.object().setActive(false);
  Image gone = frame();
  EXPECT_TRUE(gone.rgba == redrawnWhole().rgba) << "after a caster went";
}

// The fight's way with its spot lights: in the scene from the start, their
// objects switched on later. The program for what they light is built on
// the scene's first frame, and a spot that does not reach an item adds
// nothing to it although the item is drawn with every spot of the scene.
TEST_F(RenderTest, SpotLightsSwitchedOnLightWhatTheyReachWithNoProgramBuiltThen) {
  camera({0, 3, -7}, Quat::euler(20, 0, 0), 50);
  sun({60, 20, 0}, false).intensity = 0.3f;
  mesh("Left", "box", {-2, 0, 0}, {0.6f, 0.6f, 0.6f, 1}).size = {1.5f, 1.5f, 1.5f};
  mesh("Right", "box", {2, 0, 0}, {0.6f, 0.6f, 0.6f, 1}).size = {1.5f, 1.5f, 1.5f};
  auto spot = [&](const char* name, float x, Color c) -> SceneObject& {
    SceneObject& o = object(name, {x, 2.5f, -2.5f}, Quat::euler(45, 0, 0));  // down onto the box
    auto* l = o.addComponent<Light>();
    l->kind = "spot";
    l->color = c;
    l->intensity = 3;
    l->range = 12;
    l->spotAngle = 40;
    o.setActive(false);
    return o;
  };
  SceneObject& red = spot("RedSpot", -2, {1, 0.1f, 0.1f, 1});
  SceneObject& blue = spot("BlueSpot", 2, {0.1f, 0.1f, 1, 1});
  auto redOf = [](const Image& img) {
    return findColour(
        img, [](const uint8_t* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }, 0, 0, 1, 1);
  };
  Image dark = frame();
  ASSERT_EQ(redOf(dark).count, 0);
  const int built = gfx::programsBuilt();

  red.setActive(true);
  Image redOnly = frame();
  Blob lit = redOf(redOnly);
  ASSERT_GT(lit.count, 100) << "the red spot lights the left box";
  EXPECT_LT(lit.cx, 0.5);
  blue.setActive(true);
  Image both = frame();
  EXPECT_GT(findColour(
                both, [](const uint8_t* p) { return p[2] > p[0] + 60 && p[2] > p[1] + 60; }, 0.5, 0, 1, 1)
                .count,
            100)
      << "the blue spot lights the right box";
  // The left box, reached by the red spot alone, is drawn with both spots'
  // slots: the blue one adds nothing to it.
  Blob litBoth = redOf(both);
  EXPECT_EQ(litBoth.count, lit.count);
  const uint8_t* a = redOnly.pixel(static_cast<int>(lit.cx * kW), static_cast<int>(lit.cy * kH));
  const uint8_t* b = both.pixel(static_cast<int>(lit.cx * kW), static_cast<int>(lit.cy * kH));
  EXPECT_EQ(std::vector<int>(a, a + 3), std::vector<int>(b, b + 3));
  EXPECT_EQ(gfx::programsBuilt(), built) << "switching the spots on built a program";
}

// A big floor is drawn in cells, each lit only by what can reach it: the
// spot's pool of light and the roof's shadow still fall where they should,
// and the open floor between them looks as it does with neither there.
TEST_F(RenderTest, ABigFloorInCellsKeepsItsSpotLightAndItsShadow) {
  camera({0, 7, -7}, Quat::euler(45, 0, 0), 50);
  sun({90, 0, 0}, true).intensity = 0.6f;  // straight down
  mesh("Floor", "box", {0, -0.05f, 0}, {0.6f, 0.6f, 0.6f, 1}).size = {10, 0.1f, 10};
  MeshRenderer& roof = mesh("Roof", "box", {-2.5f, 1.5f, 0}, {0.2f, 0.2f, 0.8f, 1});
  roof.size = {1, 0.1f, 1};
  SceneObject& lamp = object("Spot", {2.5f, 3, 0}, Quat::euler(90, 0, 0));
  auto* l = lamp.addComponent<Light>();
  l->kind = "spot";
  l->color = {1, 0.1f, 0.1f, 1};
  l->intensity = 3;
  l->range = 6;
  l->spotAngle = 30;
  Image img = frame();
  // Floor points seen from the camera.
  auto at = [&](float x, float z) {
    Vec3 eye{0, 7, -7};
    Vec3 p = Quat::euler(45, 0, 0).conjugate() * (Vec3{x, 0, z} - eye);
    float t = 1.0f / std::tan(25 * kDeg2Rad);
    int px = static_cast<int>(((p.x / p.z) * t / (static_cast<float>(kW) / kH) * 0.5f + 0.5f) * kW);
    int py = static_cast<int>((0.5f - (p.y / p.z) * t * 0.5f) * kH);
    return img.pixel(std::clamp(px, 0, kW - 1), std::clamp(py, 0, kH - 1));
  };
  auto rgb = [&](float x, float z) {
    const uint8_t* p = at(x, z);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> lit = rgb(2.5f, 0), shaded = rgb(-2.5f, 0), open = rgb(0, -3);
  lamp.setActive(false);
  roof.object().setActive(false);
  img = frame();
  const std::vector<int> plain = rgb(0, -3);
  EXPECT_GT(lit[0], plain[0] + 40) << "the spot's pool of red light";
  EXPECT_LT(shaded[0] + shaded[1] + shaded[2], (plain[0] + plain[1] + plain[2]) * 0.8) << "the roof's shadow";
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(open[c], plain[c], 1) << "channel " << c;
}

TEST_F(RenderTest, AGroundColourFillsBelowTheHorizonAndAnUnlitMeshAtTheViewsEdgeShowsItsColour) {
  Camera& cam = camera({0, 1, 0}, Quat::identity(), 40);
  cam.ground = {0.2f, 0.5f, 0.2f, 1};
  // Straddles the left edge of the view (x -3.9 at its distance): its middle
  // and most of it are outside.
  MeshRenderer& sign = mesh("Sign", "box", {-4.4f, 1.6f, 6}, {0.9f, 0.2f, 0.2f, 1});
  sign.size = {2.4f, 0.5f, 0.5f};
  sign.unlit = true;
  Image img = frame();
  auto isGround = [](const uint8_t* p) { return p[1] > 95 && p[1] < 135 && p[0] < 60 && p[2] < 60; };
  auto isSky = [](const uint8_t* p) { return p[0] < 45 && p[1] < 45 && p[2] < 50; };
  EXPECT_TRUE(isSky(img.pixel(kW / 2, 0)));
  EXPECT_TRUE(isSky(img.pixel(kW / 2, kH / 2 - 2))) << "just above the horizon";
  EXPECT_TRUE(isGround(img.pixel(kW / 2, kH / 2 + 2))) << "just below it";
  EXPECT_TRUE(isGround(img.pixel(kW / 2, kH - 1)));
  // The unlit colour as it is, up to the view's edge.
  const uint8_t* edge = img.pixel(1, static_cast<int>(kH * 0.363f));
  EXPECT_NEAR(edge[0], 230, 2);
  EXPECT_NEAR(edge[1], 51, 2);
  EXPECT_NEAR(edge[2], 51, 2);

  cam.ground.a = 0;  // no ground: the sky all the way down
  img = frame();
  EXPECT_TRUE(isSky(img.pixel(kW / 2, kH - 1)));
}

TEST_F(RenderTest, ASecondCameraDrawsIntoATextureThatAScreenAndTheUiShow) {
  Camera& main = camera({0, 0, 0}, Quat::identity(), 40);
  (void)main;
  sun({50, 20, 0}, false);
  // The screen camera looks away from everything else, at a green box.
  SceneObject& tvCam = object("TvCamera", {0, 0, 0}, Quat::euler(0, 180, 0));
  auto* c = tvCam.addComponent<Camera>();
  c->isMain = false;
  c->renderTarget = "tv";
  c->targetWidth = 64;
  c->targetHeight = 64;
  c->background = {0, 0.8f, 0, 1};
  MeshRenderer& screen = mesh("Screen", "box", {0, 0, 5}, {1, 1, 1, 1});
  screen.size = {2, 2, 0.1f};
  screen.unlit = true;
  screen.texture = "tv";
  auto isGreen = [](const uint8_t* p) { return p[1] > 150 && p[0] < 80 && p[2] < 80; };
  frame();  // the first frame fills the texture
  Image img = frame();
  Blob g = findColour(img, isGreen, 0.4, 0.4, 0.6, 0.6);
  EXPECT_GT(g.count, 0.8 * (0.2 * kW) * (0.2 * kH));

  // A screen naming a texture no camera draws shows dark glass.
  screen.texture = "nothing";
  img = frame();
  const uint8_t* p = img.pixel(kW / 2, kH / 2);
  EXPECT_LT(p[0] + p[1] + p[2], 150);
  EXPECT_FALSE(isGreen(p));
}

TEST_F(RenderTest, ParticlesShowWhilePlayingAndNotAfterStop) {
  camera({0, 0, 0}, Quat::identity(), 40);
  auto* ps = object("Sparks", {0, 0, 4}).addComponent<ParticleSystem>();
  ps->effect = "sparks";
  ps->count = 200;
  ps->loop = true;
  auto bright = [](const uint8_t* p) { return p[0] > 150 && p[1] > 80; };
  Engine::get().activatePending();
  EXPECT_EQ(findColour(frame(), bright, 0, 0, 1, 1).count, 0);
  ps->play();
  for (int i = 0; i < 6; ++i) Engine::get().runFrame(1.0 / 60);
  EXPECT_GT(findColour(frame(), bright, 0, 0, 1, 1).count, 40);
  ps->stop();
  EXPECT_EQ(findColour(frame(), bright, 0, 0, 1, 1).count, 0);
}

TEST_F(RenderTest, TheDemoAdvertsShowOverTheSceneUntilTheyAreDone) {
  camera();
  sun({50, 20, 0}, false);
  mesh("RedBox", "box", {0, 0, 4}, {0.9f, 0.1f, 0.1f, 1}).size = {3, 3, 0.5f};
  AdService::select("demo");
  AdService::get().showBanner();
  AdService::get().showInterstitial();
  auto isCard = [](const uint8_t* p) { return p[0] > 200 && p[1] > 150 && p[2] < 90; };  // the card's yellow
  Image img = frame();
  EXPECT_TRUE(isCard(img.pixel(kW / 2 - 110, kH / 2))) << "the full-screen card covers the middle";
  if (std::getenv("RR_KEEP_FRAMES"))
    std::filesystem::copy_file(dir / "frame.png", "ad_card.png", std::filesystem::copy_options::overwrite_existing);
  for (int i = 0; i < 125; ++i) Engine::get().runFrame(1.0 / 60);  // a little over 2 s
  img = frame();
  EXPECT_TRUE(test::isRed(img.pixel(kW / 2, kH / 2))) << "the card has closed";
  // The banner stays along the bottom until hidden.
  EXPECT_FALSE(test::isRed(img.pixel(kW / 2, kH - 4)));
  AdService::get().hideBanner();
  img = frame();
  EXPECT_TRUE(test::isRed(img.pixel(kW / 2, kH - 4)));
}

// The UI's draw commands through a renderer on the same GL context.
class UiDrawTest : public RenderTest {
 protected:
  Image draw(const UiDrawList& list) {
    std::string err;
    bool es = window->glDescription().rfind("OpenGL ES", 0) == 0;
    auto r = gfx::Renderer::create(es, err);
    EXPECT_TRUE(r) << err;
    Image img;
    if (!r) return img;
    r->renderFrame({kW, kH, kW, kH}, list);
    EXPECT_TRUE(r->readFrame(img));
    return img;
  }
  static UiDrawCmd rect(float x, float y, float w, float h, Color c, float radius = 0) {
    UiDrawCmd d;
    d.rect = {x, y, w, h};
    d.r = c.r;
    d.g = c.g;
    d.b = c.b;
    d.a = c.a;
    d.cornerRadius = radius;
    return d;
  }
};

TEST_F(UiDrawTest, RectanglesDrawInOrderWithRoundedCornersAndText) {
  UiDrawList list;
  list.cmds.push_back(rect(10, 10, 100, 60, {0, 0, 1, 1}));
  list.cmds.push_back(rect(60, 40, 100, 60, {1, 0, 0, 1}));  // over the blue one
  list.cmds.push_back(rect(200, 10, 100, 100, {0, 1, 0, 1}, 30));
  list.cmds.push_back(rect(200, 130, 100, 40, {1, 1, 1, 0.5f}));  // half see-through
  UiDrawCmd t = rect(10, 120, 180, 50, {1, 1, 1, 1});
  t.kind = UiDrawCmd::Kind::Text;
  t.text = "HELLO";
  t.fontSize = 36;
  t.bold = true;
  t.align = 0;
  list.cmds.push_back(t);
  // Text and rectangles are drawn by two programs, each in as few draws as
  // the order allows: this rectangle, over the text's right end, stays on
  // top of it, and the one beside it (which meets nothing) shows too.
  list.cmds.push_back(rect(110, 118, 80, 54, {0, 0, 1, 1}));
  list.cmds.push_back(rect(10, 172, 60, 6, {1, 0, 0, 1}));
  Image img = draw(list);
  ASSERT_FALSE(img.empty());
  auto at = [&](int x, int y) { return img.pixel(x, y); };
  EXPECT_TRUE(test::isBlue(at(150, 145)));
  EXPECT_TRUE(test::isRed(at(40, 175)));
  EXPECT_TRUE(test::isBlue(at(20, 20)));
  EXPECT_TRUE(test::isRed(at(80, 50)));  // the later command is on top
  EXPECT_TRUE(test::isRed(at(150, 90)));
  EXPECT_GT(at(250, 60)[1], 240);  // the middle of the rounded rectangle
  EXPECT_LT(at(202, 12)[1], 60);   // its cut corner shows the background
  EXPECT_GT(at(250, 12)[1], 240);  // but the top edge between corners is filled
  int half = at(250, 150)[0];
  EXPECT_GT(half, 100);
  EXPECT_LT(half, 170);
  // Text: white ink inside its rectangle, starting at its left edge.
  auto white = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
  Blob ink = findColour(img, white, 0, 120.0 / kH, 1, 170.0 / kH);
  if (!gfx::FontAtlas::get().loaded(true)) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
  ASSERT_GT(ink.count, 200);
  EXPECT_GE(ink.minX, 10);
  EXPECT_LT(ink.minX, 18);
  EXPECT_LT(ink.maxX, 110);                          // the rest is under the blue rectangle
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 145, 5);  // centred in the rectangle
}

// The glyph atlas's texture holds only the rows in use and grows as text
// needs more: text drawn before the growth looks the same after it.
TEST_F(UiDrawTest, TextLooksTheSameAfterTheGlyphTextureHasGrown) {
  if (!gfx::FontAtlas::get().loaded(false)) GTEST_SKIP() << "DejaVu Sans is not installed";
  std::string err;
  bool es = window->glDescription().rfind("OpenGL ES", 0) == 0;
  auto r = gfx::Renderer::create(es, err);
  ASSERT_TRUE(r) << err;
  auto text = [](const char* s, float y, float size) {
    UiDrawCmd t = rect(4, y, kW - 8, size * 1.3f, {1, 1, 1, 1});
    t.kind = UiDrawCmd::Kind::Text;
    t.text = s;
    t.fontSize = size;
    t.align = 0;
    return t;
  };
  UiDrawList small;
  small.cmds.push_back(text("Quiz 42", 10, 20));
  Image before, after;
  r->renderFrame({kW, kH, kW, kH}, small);
  ASSERT_TRUE(r->readFrame(before));
  // Large glyphs of every letter, drawn off to the side: hundreds of new rows.
  UiDrawList big = small;
  for (const char* line : {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "abcdefghijklm", "nopqrstuvwxyz"})
    big.cmds.push_back(text(line, 60, 140));
  r->renderFrame({kW, kH, kW, kH}, big);
  r->renderFrame({kW, kH, kW, kH}, small);
  ASSERT_TRUE(r->readFrame(after));
  int differ = 0, ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < kW; ++x) {
      ink += before.pixel(x, y)[0] > 128;
      differ += before.pixel(x, y)[0] != after.pixel(x, y)[0];
    }
  EXPECT_GT(ink, 50);
  EXPECT_EQ(differ, 0);
}

TEST_F(UiDrawTest, ATexturedRectangleShowsARenderTargetTheRightWayUp) {
  // The target camera sees a red box in the top half of its view only.
  SceneObject& camObj = object("TargetCam", {0, 0, 0});
  auto* c = camObj.addComponent<Camera>();
  c->isMain = false;
  c->renderTarget = "view";
  c->targetWidth = 64;
  c->targetHeight = 64;
  c->fieldOfView = 60;
  c->background = {0, 0, 0, 1};
  MeshRenderer& m = mesh("Top", "box", {0, 1.2f, 4}, {1, 0, 0, 1});
  m.size = {6, 1.5f, 0.1f};
  m.unlit = true;
  Engine::get().activatePending();
  UiDrawList list;
  UiDrawCmd pic = rect(100, 20, 120, 120, {1, 1, 1, 1});
  pic.texture = "view";
  list.cmds.push_back(pic);
  Image img = draw(list);
  ASSERT_FALSE(img.empty());
  EXPECT_TRUE(test::isRed(img.pixel(160, 40)));    // upper part of the picture
  EXPECT_FALSE(test::isRed(img.pixel(160, 120)));  // lower part
}

}  // namespace
}  // namespace rr
