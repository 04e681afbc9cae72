// Every screen of the game, as it ships, laid out headless for windows of
// four shapes (16:9, 4:3, 21:9 and a 9:16 phone held upright): no two
// controls or texts on one canvas overlap, each lies inside the window and
// inside the panel it sits on, and every text fits its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "frame/prefkeys.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/log/events.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "scenario/scenario.h"
#include "touch/PressHandler.h"

namespace rr::test {
namespace {

// One of these components is enough, whether or not it is enabled. layoutFaults takes such an
// object and all under it as a single item.
bool isControl(const SceneObject& o) {
  return o.getComponent<UiButton>() || o.getComponent<PressHandler>() || o.getComponent<UiSlider>() ||
         o.getComponent<UiEventTrigger>();
}
// A text that is disabled, empty or fully transparent draws nothing a player could see, so it can
// neither overlap nor overflow.
bool hasText(const SceneObject& o) {
  const UiText* t = o.getComponent<UiText>();
  return t && t->enabled() && !t->text.empty() && t->color.a > 0;
}
// Strict: the search starts at b's parent, so an object is not its own ancestor.
bool isAncestor(const SceneObject& a, const SceneObject& b) {
  for (Transform* t = b.transform().parent(); t; t = t->parent())
    if (&t->object() == &a) return true;
  return false;
}
// The search starts at the parent, so for an object that holds a Canvas itself this gives the
// enclosing one, or null when that canvas is outermost. layoutFaults relies on the null to pick
// its starting points.
Canvas* canvasOf(const SceneObject& o) {
  for (Transform* t = o.transform().parent(); t; t = t->parent())
    if (auto* c = t->object().getComponent<Canvas>()) return c;
  return nullptr;
}
std::string describe(const UiRect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << " " << r.w << " x " << r.h << "]";
  return s.str();
}

// What is wrong with the screen as it is shown now, one line a fault.
std::vector<std::string> layoutFaults(int w, int h) {
  std::vector<std::string> faults;
  UiSystem& ui = UiSystem::get();
  // Must come before any screenRect or buildDrawList call below, so that rectangles and draw
  // commands belong to the same window size.
  ui.setScreenSize(w, h);
  constexpr float kSlack = 1.5f;  // pixels of rounding
  // The items: controls, and texts that are not part of a control.
  std::vector<SceneObject*> items;
  // Depth first from a canvas. Once inside a control nothing more is collected, so a button's
  // label is not reported as overlapping its own button. An inactive object ends the descent,
  // which leaves out its whole subtree.
  std::function<void(SceneObject&, bool)> walk = [&](SceneObject& o, bool inControl) {
    if (!o.activeSelf()) return;
    const bool control = isControl(o);
    if (!inControl && (control || hasText(o)) && ui.screenRect(o)) items.push_back(&o);
    for (Transform* c : o.transform().children()) walk(c->object(), inControl || control);
  };
  // Nested canvases are skipped here because the walk from the outermost one reaches them;
  // starting at both would list their items twice and compare them with themselves.
  for (Canvas* c : Engine::get().findComponents<Canvas>())
    if (c->enabled() && !canvasOf(c->object())) walk(c->object(), false);
  for (size_t i = 0; i < items.size(); ++i) {
    const UiRect a = *ui.screenRect(*items[i]);
    if (a.x < -kSlack || a.y < -kSlack || a.x + a.w > w + kSlack || a.y + a.h > h + kSlack)
      faults.push_back(items[i]->path() + " runs off the window: " + describe(a));
    // Inside the panel (the nearest image below it) it sits on.
    for (Transform* t = items[i]->transform().parent(); t && !t->object().getComponent<Canvas>(); t = t->parent()) {
      const UiImage* img = t->object().getComponent<UiImage>();
      // A nearly transparent image is not a visible panel, so the search goes on to the next
      // parent up.
      if (!img || img->color.a <= 0.05f) continue;
      const UiRect p = *ui.screenRect(t->object());
      // Covering the window in both directions ends the search without a check, since the window
      // test above already covers that case. At 1280 x 720 an image of 1279 x 719 still counts as
      // full-screen.
      if (p.w >= w - kSlack && p.h >= h - kSlack) break;  // a full-screen dim
      if (a.x < p.x - kSlack || a.y < p.y - kSlack || a.x + a.w > p.x + p.w + kSlack || a.y + a.h > p.y + p.h + kSlack)
        faults.push_back(items[i]->path() + " " + describe(a) + " sticks out of " + t->object().path() + " " +
                         describe(p));
      // Only the nearest visible image counts; panels further out are not compared with this item.
      break;
    }
    // Starting at i + 1 compares each pair once, so an overlap gives one line and not two.
    for (size_t j = i + 1; j < items.size(); ++j) {
      if (canvasOf(*items[i]) != canvasOf(*items[j])) continue;  // a canvas over another covers it on purpose
      // Nothing below a control is collected, so a related pair here is a plain text with another
      // item beneath it.
      if (isAncestor(*items[i], *items[j]) || isAncestor(*items[j], *items[i])) continue;
      const UiRect b = *ui.screenRect(*items[j]);
      // One drawn exactly over the other stands in for it (a won star on an empty one).
      if (std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.w - b.w) < 0.01f &&
          std::fabs(a.h - b.h) < 0.01f)
        continue;
      // Width of the shared strip, negative when there is a gap. With a from 100 to 200 and b from
      // 190 to 300 it is 200 - 190 = 10. Both ox and oy must exceed the slack, so items that
      // merely touch pass.
      const float ox = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
      const float oy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
      if (ox > kSlack && oy > kSlack)
        faults.push_back(items[i]->path() + " " + describe(a) + " overlaps " + items[j]->path() + " " + describe(b));
    }
  }
  // Every text's lines fit its box across and down.
  UiDrawList dl;
  ui.buildDrawList(dl);
  // Unlike the walk above, this one also goes into controls, so button labels are measured too.
  std::function<void(SceneObject&)> texts = [&](SceneObject& o) {
    if (!o.activeSelf()) return;
    if (hasText(o) && ui.screenRect(o)) {
      const UiRect r = *ui.screenRect(o);
      const UiText& t = *o.getComponent<UiText>();
      std::vector<std::string> lines;
      {
        // The commands are matched by their text, so the string is split at its line breaks to
        // compare line by line.
        std::istringstream in(t.text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
      }
      // Inverted start values: if no command matches, bottom stays below top and the height check
      // is skipped.
      float top = 1e9f, bottom = -1e9f;
      for (const UiDrawCmd& c : dl.cmds) {
        // The list holds the texts of the whole screen, so a command is tied to this box by left
        // edge, width and wording. Vertically it may lie up to one box height outside, so that
        // overflowing lines are still counted: for a box at y 100, 40 high, commands ending above
        // 60 or starting below 180 are ignored.
        if (c.kind != UiDrawCmd::Kind::Text || std::fabs(c.rect.x - r.x) > 0.01f || std::fabs(c.rect.w - r.w) > 0.01f ||
            std::find(lines.begin(), lines.end(), c.text) == lines.end() || c.rect.y + c.rect.h < r.y - r.h ||
            c.rect.y > r.y + 2 * r.h)
          continue;
        // The command's rectangle is as wide as the box, so the line's real width has to be
        // measured.
        if (uiTextWidth(c.text, c.fontSize, c.bold) > r.w + kSlack)
          faults.push_back(o.path() + ": \"" + c.text + "\" is wider than its box " + describe(r));
        // The glyphs fill about 1.0 of the 1.2 line height.
        top = std::min(top, c.rect.y + c.rect.h * 0.1f);
        // A tenth is trimmed at each end: a command 30 high at y 100 counts as 103 to 127.
        bottom = std::max(bottom, c.rect.y + c.rect.h * 0.9f);
      }
      if (bottom > top && (top < r.y - kSlack || bottom > r.y + r.h + kSlack))
        faults.push_back(o.path() + ": its lines are taller than its box " + describe(r));
    }
    for (Transform* c : o.transform().children()) texts(c->object());
  };
  for (Canvas* c : Engine::get().findComponents<Canvas>())
    if (c->enabled() && !canvasOf(c->object())) texts(c->object());
  return faults;
}

// A screen: the scene, how long it runs, and what is shown on top of it.
struct Screen {
  // Also names the data folder and the test, so it must be unique and hold only letters, digits
  // and underscores.
  const char* what;
  const char* scene;
  int mode;  // stored "whatplayer" (0: none)
  double seconds;
  std::vector<const char*> show;  // objects shown before the layout is read
  // Applied after show, once the scene has run; each path must exist in the scene.
  std::vector<const char*> hide;
};
// GoogleTest finds this by its name and prints the screen's name in place of the raw bytes of the
// struct.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }

const Screen kScreens[] = {
    {"intro", "Intro", 0, 0.1, {}, {}},
    {"intro_logo", "Intro", 0, 0.1, {"/Ui/Logo/P1", "/Ui/Logo/P2", "/Ui/Logo/P3", "/Ui/Logo/P4"}, {"/Ui/Start"}},
    {"menu", "1_mainMenu", 0, 2, {}, {}},
    {"menu_play", "1_mainMenu", 0, 2, {"/MainMenu/Ui/PlayPanel"}, {"/MainMenu/Ui/MenuPanel"}},
    {"menu_how_to_play", "1_mainMenu", 0, 2, {"/MainMenu/Ui/HowToPlayPanel"}, {"/MainMenu/Ui/MenuPanel"}},
    {"menu_settings", "1_mainMenu", 0, 2, {"/MainMenu/Settings/Panel"}, {"/MainMenu/Ui/MenuPanel"}},
    {"loading_one_player", "LoadingScene", 1, 0.1, {}, {}},
    {"loading_two_players", "LoadingScene", 2, 0.1, {}, {}},
    {"winner_red", "WinnerScene", 0, 0.5, {}, {}},
    {"winner_blue", "WinnerScene", 0, 0.5, {"/Ui/BlueWon"}, {"/Ui/RedWon"}},
    {"fight_two_players", "2_twoPlayer", 2, 5.5, {}, {}},
    {"fight_countdown", "2_twoPlayer", 2, 0.5, {}, {}},
    {"fight_one_player", "3_singlePlayer", 1, 5.5, {}, {}},
    {"fight_knock_out", "2_twoPlayer", 2, 5.5, {"/Hud/Result/Finish", "/Hud/Result/RedScores"}, {}},
    {"fight_paused", "2_twoPlayer", 2, 5.5, {"/Pause/Panel"}, {}},
    {"fight_settings", "2_twoPlayer", 2, 5.5, {"/Settings/Panel"}, {}},
    {"fight_controls", "2_twoPlayer", 2, 5.5, {"/Settings/Panel", "/Settings/Panel/Controls"}, {"/Settings/Panel/Box"}},
    {"menu_controls",
     "1_mainMenu",
     0,
     2,
     {"/MainMenu/Settings/Panel", "/MainMenu/Settings/Panel/Controls"},
     {"/MainMenu/Ui/MenuPanel", "/MainMenu/Settings/Panel/Box"}},
    {"sandbox", "Sandbox", 0, 0.5, {}, {}},
};

class Layout : public ::testing::TestWithParam<Screen> {};

TEST_P(Layout, NothingOverlapsRunsOffOrSticksOutInAnyWindowShape) {
  const Screen& s = GetParam();
  const fs::path dir = freshFolder(std::string("layout-") + s.what);
  freshStore(dir, s.mode);
  RunOptions o;
  o.scene = s.scene;
  o.dataDir = dir.string();
  o.ads = "none";
  {
    // The inner block ends the Runtime before its data folder is deleted below.
    Runtime rt(o);
    rt.runSeconds(s.seconds);
    if (std::string(s.what) == "fight_knock_out") {
      // This screen needs a real knock-out besides the objects it shows, so Blue's health is
      // reduced and the game runs on briefly before the layout is read.
      if (auto* g = Engine::get().findComponent<gamecontrol>()) g->reduceBlueHealth(100);
      rt.runSeconds(0.2);
    }
    for (const char* p : s.show) {
      SceneObject* obj = Engine::get().findByPath(p);
      ASSERT_NE(obj, nullptr) << p;
      obj->setActive(true);
    }
    for (const char* p : s.hide) Engine::get().findByPath(p)->setActive(false);
    const std::pair<int, int> windows[] = {{1280, 720}, {1024, 768}, {1680, 720}, {720, 1280}};
    // No game time passes between the shapes, so all four measure the same moment of the screen.
    for (auto [w, h] : windows) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      std::vector<std::string> faults = layoutFaults(w, h);
      // Joined into one message, so a failure lists all faults of this window together.
      std::string all;
      for (const std::string& f : faults) all += "\n  " + f;
      EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
    }
  }
  events::setStream(nullptr);
  UiSystem::get().reset();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace rr::test
