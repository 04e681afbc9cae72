// What the fight camera shows, on the content as it ships, in landscape and
// portrait windows (a desktop's, a small one's, phones held upright): both
// fighters in view all fight long, and the arena's big screen where the HUD
// leaves room for it, clear of the panels, the banners and the countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fighter/fighter_body.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/math/vec.h"
#include "platform/prefs/prefs.h"
#include "platform/render/components.h"
#include "platform/ui/ui.h"
#include "scenario/game_loop.h"

namespace rr::test {
namespace {

struct Window {
  int w, h;
};
const Window kWindows[] = {{1280, 720}, {854, 480}, {720, 1280}, {1080, 2400}};

// Where a world point is drawn in the window through the main camera, as
// the renderer draws it; false behind the camera.
bool project(Vec3 p, int w, int h, float& x, float& y) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Transform& t = cam->transform();
  const Vec3 local = t.rotation().inverse() * (p - t.position());
  if (local.z <= 0) return false;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  const float tanY = std::tan(cam->fieldOfViewFor(aspect) * 0.5f * kDeg2Rad), tanX = tanY * aspect;
  x = (local.x / (local.z * tanX) * 0.5f + 0.5f) * static_cast<float>(w);
  y = (0.5f - local.y / (local.z * tanY) * 0.5f) * static_cast<float>(h);
  return true;
}

bool overlaps(const UiRect& a, const UiRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string text(const UiRect& r) {
  char b[96];
  std::snprintf(b, sizeof b, "[%.0f, %.0f %.0f x %.0f]", static_cast<double>(r.x), static_cast<double>(r.y),
                static_cast<double>(r.w), static_cast<double>(r.h));
  return b;
}

class FightView : public GameLoop, public ::testing::WithParamInterface<const char*> {
 protected:
  int mode() const { return std::string(GetParam()) == "2_twoPlayer" ? 2 : 1; }
  // The HUD's rectangles the screen must stay clear of, shown or not.
  static std::vector<std::pair<std::string, UiRect>> hudRects() {
    std::vector<std::pair<std::string, UiRect>> out;
    for (const char* p : {"/Hud/Top/RedPanel", "/Hud/Top/BluePanel", "/Hud/Top/Fight", "/Hud/Result/RedScores",
                          "/Hud/Result/BlueScores", "/Hud/Result/Finish", "/Hud/Result/WinText", "/Hud/Countdown/Three",
                          "/Hud/Countdown/Two", "/Hud/Countdown/One", "/Hud/Countdown/Fight"}) {
      SceneObject* o = Engine::get().findByPath(p);
      if (!o) continue;
      const bool was = o->activeSelf();
      o->setActive(true);
      if (auto r = UiSystem::get().screenRect(*o)) out.emplace_back(p, *r);
      o->setActive(was);
    }
    return out;
  }
};

TEST_P(FightView, BothFightersStayInViewAndTheArenaScreenClearOfTheHudInEveryWindow) {
  for (const Window& win : kWindows) {
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    Prefs::get().open(dir.string());
    Prefs::get().deleteAll();
    prefkeys::whatplayer.write(mode());
    launch(GetParam(), win.w, win.h);
    Engine::get().stepWhatIsDrawnAlways(true);  // the camera rig and the screen, as a window runs them
    const std::vector<FighterBody*> fighters = Engine::get().findComponents<FighterBody>();
    ASSERT_EQ(fighters.size(), 2u);
    // Red walks in punching, then backs off to the ropes: the camera zooms
    // in close and out wide.
    Input::setKey("c", true);
    Input::setKey("w", true);
    // No knock-out: the fight runs the whole time.
    frames(2);
    gamecontrol* g = Engine::get().findComponent<gamecontrol>();
    ASSERT_NE(g, nullptr);
    g->health1float = g->health2float = 1e6f;
    // A fighter is in view when its head, torso and root are (a limb may
    // swing past the edge for a moment when the camera, sliding after the
    // fighters, is zoomed in close).
    using P = FighterBody::Part;
    int samples = 0, outOfView = 0, limbsOut = 0;
    std::string firstOut;
    float highestHead = 1e9f;
    auto sample = [&] {
      ++samples;
      for (FighterBody* f : fighters)
        for (size_t i = 0; i < f->Tov_Parts.size(); ++i) {
          SceneObject* part = f->Tov_Parts[i];
          float x = 0, y = 0;
          const bool in = part && project(part->transform().position(), win.w, win.h, x, y) && x >= 0 &&
                          x <= static_cast<float>(win.w) && y >= 0 && y <= static_cast<float>(win.h);
          if (i == static_cast<size_t>(P::Head) && in) highestHead = std::min(highestHead, y);
          if (in) continue;
          if (i > static_cast<size_t>(P::Head)) {
            ++limbsOut;
          } else if (outOfView++ == 0) {
            firstOut = (part ? part->path() : "a missing part") + " at " + std::to_string(x) + ", " +
                       std::to_string(y) + ", " + std::to_string(Time::timeAsDouble()) + " s";
          }
        }
    };
    for (int i = 0; i < 40; ++i) {  // 10 s
      if (i == 24) {
        Input::setKey("c", false);
        Input::setKey("w", false);
        Input::setKey("z", true);
      }
      frames(15);
      sample();
    }
    Input::setKey("z", false);
    EXPECT_EQ(outOfView, 0) << "first out of view: " << firstOut;

    // The screen: drawn where its spot is, the spot clear of the HUD.
    SceneObject* screen = Engine::get().findByPath("/CameraRig/ArenaScreen/Frame");
    ASSERT_TRUE(screen && screen->activeInHierarchy());
    const std::optional<UiRect> spot = UiSystem::get().screenRect(*Engine::get().findByPath("/Hud/ScreenSpot"));
    ASSERT_TRUE(spot);
    const Transform& t = screen->transform();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-1.45f, 1.45f})
      for (float sy : {-0.875f, 0.875f}) {
        float x = 0, y = 0;
        ASSERT_TRUE(project(t.transformPoint({sx, sy, -0.075f}), win.w, win.h, x, y));
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
    const UiRect drawn{x0, y0, x1 - x0, y1 - y0};
    const float slack = 0.03f * spot->w;  // the frame's depth seen a little off-axis
    EXPECT_NEAR(drawn.x, spot->x, slack) << text(drawn) << " in " << text(*spot);
    EXPECT_NEAR(drawn.y, spot->y, slack) << text(drawn) << " in " << text(*spot);
    EXPECT_NEAR(drawn.w, spot->w, slack) << text(drawn) << " in " << text(*spot);
    EXPECT_NEAR(drawn.h, spot->h, slack) << text(drawn) << " in " << text(*spot);
    for (const auto& [path, r] : hudRects()) EXPECT_FALSE(overlaps(*spot, r)) << path << " " << text(r);
    std::printf(
        "[figure] %s %dx%d: both fighters in view in %d samples (a limb past the edge in %d part samples of %d); "
        "heads no higher than %.0f%% of the height\n",
        GetParam(), win.w, win.h, samples, limbsOut, samples * 26,
        static_cast<double>(highestHead / static_cast<float>(win.h) * 100));
  }
}

INSTANTIATE_TEST_SUITE_P(FightScenes, FightView, ::testing::Values("2_twoPlayer", "3_singlePlayer"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace rr::test
