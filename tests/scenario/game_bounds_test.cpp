// The game's fighter and hit values at their bounds, each in a run of its
// own: the physics stays finite and, while a fight is undecided, every part
// of every fighter stays in the world (within 100 m of the ring's centre,
// not far below its floor: the soak's test), however odd the fight looks.
// The values past the bounds broke exactly that when they were measured
// (tests/game/game_ranges_test.cpp has them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter/fighter_body.h"
#include "match/gamecontrol.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "scenario/scenario.h"

namespace rr::test {
namespace {

class GameBounds : public Scenario {
 protected:
  // Runs `scene` for `seconds` with the sets; the first part found out of
  // the world while the fight is undecided, or "".
  std::string farthest(const std::string& scene, int mode, const std::string& keys, std::vector<std::string> sets,
                       double seconds) {
    freshStore(dir, mode);
    RunOptions o;
    o.scene = scene;
    o.seed = 1;
    o.keys = keys;
    o.sets = std::move(sets);
    launch(o);
    std::string out;
    run(seconds, [&] {
      const gamecontrol* g = gc();
      if (!out.empty() || (g && g->endFight)) return;
      for (FighterBody* f : Engine::get().findComponents<FighterBody>())
        for (SceneObject* p : f->Tov_Parts) {
          const Vec3 at = p ? p->transform().position() : Vec3{};
          if (at.magnitude() > 100 || at.y < -20) out = p->path() + " at " + std::to_string(at.magnitude()) + " m";
        }
    });
    EXPECT_TRUE(physicsStateFinite());
    return out;
  }
};

TEST_F(GameBounds, AtEachBoundTheFightersStayFiniteAndInTheWorld) {
  struct Case {
    const char* name;
    std::vector<std::string> sets;  // on both fighters
  } cases[] = {
      {"walking push", {"force=100"}},
      {"fist kick", {"punchForce=100"}},
      {"feet pressed down", {"FeetMountForce=1000"}},
      {"feet not pressed", {"FeetMountForce=0"}},
      {"step bend", {"StepHeight=10"}},
      {"lift", {"massforce=300"}},
      {"weight", {"massforce=-300"}},
      {"steps and arm returns", {"StepDuration=60", "armResetTime=0", "slerpTime=1000"}},
      {"guard pose", {"joint1x=1e6", "joint2j=-1e6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> sets;
    for (const std::string& s : c.sets)
      for (const char* fighter : {"Red", "Blue"}) sets.push_back(std::string(fighter) + ":TovController." + s);
    EXPECT_EQ(farthest("Sandbox", 0, "c@0.5-5,w@1-2,s@2.5-4,left@0.5-5,up@1-3", sets, 5), "");
  }
}

TEST_F(GameBounds, AtTheHitBoundsTheStruckFighterStaysInTheWorldUntilTheFightIsDecided) {
  for (const char* set : {"forcepunchfloat=20", "deadPunchFloat=50"}) {
    SCOPED_TRACE(set);
    std::vector<std::string> sets;
    for (const char* detector : {"Red/Tov_BodyP1", "Red/Head", "Blue/Tov_BodyP2", "Blue/Head"})
      sets.push_back(std::string(detector) + ":ImpactContact." + set);
    // Red walks in punching a Blue that stands, and knocks it out.
    EXPECT_EQ(farthest("2_twoPlayer", 2, "c@0-15,w@0-15", sets, 12), "");
    EXPECT_GE(count("\"ev\":\"fight\""), 1);
  }
}

}  // namespace
}  // namespace rr::test
