// Each arena of the fight scenes, switched on in "2_twoPlayer" and played
// headless for 30 s with both fighters walking in and punching: nothing of
// the arena touches a fighter (every collider of the arena is on the layer
// that touches only itself, and no fighter's body hears a contact from the
// arena); an arena without colliders leaves the fighters moving exactly as
// on the plain ring, to the bit; the wheels, propellers, spinners, boats and
// swaying decorations move; and in the two arenas with a gun its bullets hit
// the target, whose handler gets the damage record and which rocks and
// flashes. The main menu's pennants sway too.
//
// An arena with colliders (the gun's target and backstop) changes the order
// in which the physics finds the fighters' own contact pairs, so their
// fight differs from the plain ring's at the rounding level from the first
// steps on; that is why only the arenas without colliders are compared bit
// for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "fighter/TovController.h"
#include "frame/names.h"
#include "frame/prefkeys.h"
#include "frontend/tarafmove.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "props/bullet_launcher.h"
#include "props/donmeDolap.h"
#include "props/pervaneKontrol.h"
#include "props/rotatescript.h"
#include "props/target_dummy.h"
#include "scenario/scenario.h"

namespace rr::test {
namespace {

constexpr double kSeconds = 30;
constexpr const char* kBothFight = "c@0-30,w@0-30,left@0-30,up@0-30";

bool under(const SceneObject& o, const std::string& root) { return o.path().rfind(root + "/", 0) == 0; }

// Put on each body of a fighter: counts what of the arena touches it.
class ArenaTouchSpy : public Component {
 public:
  int* touches = nullptr;
  void onContactBegin(const Collision& c) override { count(*c.other); }
  void onTriggerEnter(Collider& other) override { count(other.object()); }
  void count(const SceneObject& o) {
    if (touches && under(o, "Arenas")) ++*touches;
  }
};

// What one run saw.
struct ArenaRun {
  std::vector<Vec3> fighters;  // every body part of both fighters, every tick, in scene order
  int ticks = 0;
  // The arena's movers: how many there are and how many turned between two
  // samples a second apart.
  int movers = 0, moved = 0;
  int swayers = 0, swayed = 0;  // tarafmove with an amplitude
  int colliders = 0, offLayer = 0;
  int touches = 0;  // contacts and trigger entries of the arena on a fighter's body
  // Guns and targets, summed over the scene's loads.
  int shots = 0, hits = 0, rocked = 0, flashed = 0;
  int loads = 0;  // of the scene with a gun
  std::map<std::string, int> handlers;
};

ArenaRun play(const std::string& arena) {
  const fs::path dir = freshFolder("arena-" + arena);
  freshStore(dir, 2);
  RunOptions o;
  o.scene = "2_twoPlayer";
  o.seed = 1;
  o.keys = kBothFight;
  o.dataDir = dir.string();
  o.sets = {"GameControl:gamecontrol.levels=" + (arena.empty() ? std::string("[]") : "[\"Arenas/" + arena + "\"]")};
  ArenaRun run;
  {
    Runtime rt(o);
    Engine& e = Engine::get();
    const std::string root = "Arenas/" + arena;
    // Per target and gun (by id: a knock-out reloads the scene), the most seen.
    std::map<uint64_t, int> hitsOf, shotsOf;
    std::map<uint64_t, Quat> before, quarter;
    auto rotations = [&] {
      std::map<uint64_t, Quat> out;
      if (arena.empty()) return out;
      auto take = [&](Component* c) {
        if (under(c->object(), root)) out[c->id()] = c->transform().rotation();
      };
      for (auto* c : e.findComponents<donmeDolap>()) take(c);
      for (auto* c : e.findComponents<pervaneKontrol>()) take(c);
      for (auto* c : e.findComponents<rotatescript>()) take(c);
      for (auto* c : e.findComponents<tarafmove>())
        if (c->whatrot != 0) take(c);
      return out;
    };
    std::set<uint64_t> spied;
    auto spyOnFighters = [&] {
      for (auto* b : e.findComponents<RigidBody>(true)) {
        SceneObject& o = b->object();
        if ((under(o, "Red") || under(o, "Blue")) && spied.insert(o.id()).second)
          o.addComponent<ArenaTouchSpy>()->touches = &run.touches;
      }
    };
    spyOnFighters();
    const double end = kSeconds - 1e-9;
    while (Time::timeAsDouble() < end) {
      rt.frame([&] { return Time::timeAsDouble() >= end; });
      spyOnFighters();  // a knock-out reloads the scene with new fighters
      ++run.ticks;
      for (auto* f : e.findComponents<TovController>())
        for (SceneObject* part : f->Tov_Parts)
          if (part) run.fighters.push_back(part->transform().position());
      for (auto* t : e.findComponents<targetDummy>()) {
        int& seen = hitsOf[t->id()];
        if (t->hits > seen) ++run.handlers[t->lastHandler];
        seen = std::max(seen, t->hits);
        run.rocked += std::fabs(t->wobbleAngle()) > 2;
        run.flashed += t->flashing();
      }
      for (auto* g : e.findComponents<bulletLauncher>()) shotsOf[g->id()] = std::max(shotsOf[g->id()], g->shots);
      // Movers are compared a second apart, swaying ones a quarter second
      // apart too (a whole second is half a sway: it may come back level).
      const double t = Time::timeAsDouble();
      auto at = [&](double when) { return std::fabs(t - when) < 0.5 / 60; };
      if (at(10)) before = rotations();
      if (at(10.25)) quarter = rotations();
      if (at(11)) {
        for (auto& [id, q] : rotations()) {
          if (!before.count(id)) continue;
          const bool sways = dynamic_cast<tarafmove*>(e.componentById(id)) != nullptr;
          float turned = angle(q, before[id]);
          if (sways && quarter.count(id)) turned = std::max(turned, angle(quarter[id], before[id]));
          (sways ? run.swayers : run.movers)++;
          // The slowest boat rocks half a degree a second.
          (sways ? run.swayed : run.moved) += turned > 0.2f;
        }
      }
    }
    for (auto& [id, n] : hitsOf) run.hits += n;
    for (auto& [id, n] : shotsOf) run.shots += n;
    run.loads = int(shotsOf.size());
    if (!arena.empty())
      for (auto* c : e.findComponents<Collider>(true))
        if (under(c->object(), root)) {
          ++run.colliders;
          run.offLayer += c->object().layerName() != "Props";
        }
  }
  fs::remove_all(dir);
  return run;
}

const ArenaRun& plainRing() {
  static const ArenaRun r = play("");
  return r;
}

struct ArenaCase {
  const char* name;
  int movers;                         // wheels, propellers, spinners and boats
  std::vector<std::string> handlers;  // the target's handlers that get records; none: no gun
};
void PrintTo(const ArenaCase& k, std::ostream* os) { *os << k.name; }

class ArenaInAFight : public ::testing::TestWithParam<ArenaCase> {};

TEST_P(ArenaInAFight, LeavesTheFightAloneWhileItsPropsMoveAndItsGunHitsItsTarget) {
  const ArenaCase& k = GetParam();
  const ArenaRun& ring = plainRing();
  const ArenaRun run = play(k.name);
  std::printf(
      "[figure] %s: %d movers (%d turned), %d swaying (%d swayed), %d colliders, %d touches of a fighter, %d shots, "
      "%d hits, target rocked %d and flashed %d ticks\n",
      k.name, run.movers, run.moved, run.swayers, run.swayed, run.colliders, run.touches, run.shots, run.hits,
      run.rocked, run.flashed);

  // Nothing touches the fighters.
  EXPECT_EQ(run.touches, 0);
  EXPECT_EQ(run.offLayer, 0) << "colliders off the layer that touches only itself";
  EXPECT_EQ(run.ticks, ring.ticks);
  if (run.colliders == 0) {
    // Without colliders every body part is where it was on the plain ring,
    // every tick, to the bit.
    ASSERT_EQ(run.fighters.size(), ring.fighters.size());
    size_t firstDifference = run.fighters.size();
    for (size_t i = 0; i < run.fighters.size() && firstDifference == run.fighters.size(); ++i)
      if (!run.fighters[i].exactlyEquals(ring.fighters[i])) firstDifference = i;
    EXPECT_EQ(firstDifference, run.fighters.size()) << "the fighters part from the plain ring's";
  }

  // The props move.
  EXPECT_EQ(run.movers, k.movers);
  EXPECT_EQ(run.moved, run.movers);
  EXPECT_GT(run.swayers, 0) << "every arena has swaying decorations";
  EXPECT_EQ(run.swayed, run.swayers);

  if (k.handlers.empty()) {
    EXPECT_EQ(run.shots, 0);
    return;
  }
  // One shot every 2.2 or 2.8 s after the first: ten or more in 30 s, each a
  // hit but maybe the last of each load of the scene (a knock-out reloads
  // it), still flying when the load ended.
  EXPECT_GE(run.shots, 9);
  EXPECT_GE(run.hits, run.shots - run.loads);
  EXPECT_LE(run.hits, run.shots);
  std::vector<std::string> got;
  for (auto& [h, n] : run.handlers) got.push_back(h);
  EXPECT_EQ(got, k.handlers);
  EXPECT_GT(run.rocked, 0) << "the target rocks when hit";
  EXPECT_GT(run.flashed, 0) << "and flashes";
}

// The main menu's pennants sway on their string like the arenas' flags
// (watched for a second: half a sway).
TEST(MenuDecorations, EveryPennantSways) {
  const fs::path dir = freshFolder("menu-pennants");
  RunOptions o;
  o.scene = "1_mainMenu";
  o.seed = 1;
  o.dataDir = dir.string();
  {
    Runtime rt(o);
    std::map<uint64_t, Quat> first;
    std::map<uint64_t, float> widest;
    std::map<uint64_t, float> amplitude;
    for (int frame = 0; frame < 61; ++frame) {
      rt.frame([] { return false; });
      for (auto* d : Engine::get().findComponents<tarafmove>()) {
        if (d->object().path().find("/Decorations/Pennant") == std::string::npos) continue;
        const Quat q = d->transform().localRotation;
        if (!first.count(d->id())) first[d->id()] = q;
        widest[d->id()] = std::max(widest[d->id()], angle(q, first[d->id()]));
        amplitude[d->id()] = d->whatrot;
      }
    }
    EXPECT_EQ(widest.size(), 10u);
    for (auto& [id, turned] : widest) {
      if (amplitude[id] != 0) {
        EXPECT_GT(turned, 0.5f) << "a pennant with " << amplitude[id] << " degrees";
      }
    }
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Arenas, ArenaInAFight,
    ::testing::Values(ArenaCase{"Hall", 0, {}}, ArenaCase{"Rooftop", 0, {}},
                      // The wheel, the carousel's ride; corks plain and a sniper's.
                      ArenaCase{
                          "Fairground", 2, {names::kEnemyDamageProcessBullet, names::kEnemyDamageProcessSniperBullet}},
                      // Four boats.
                      ArenaCase{"Harbour", 4, {}},
                      // Two propellers and two wall fans; tracer rounds on a "Player".
                      ArenaCase{"Hangar", 4, {names::kDamageProcess}}),
    [](const ::testing::TestParamInfo<ArenaCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace rr::test
