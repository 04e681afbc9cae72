// The ranges of the game's own components' fields: a value past a bound
// (the ones that broke a fight when they were measured, and the first past
// the bound) is refused where it is read, from a content file naming the
// file, object and field, and from --set naming the setting; the bound
// itself is taken. And every number a content file or --set can give any
// component has a bound on both sides, but for the fields listed as taking
// any value, each for a reason. Why each bound lies where it does:
// content/README.md, "The largest values, and why".
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/register.h"
#include "platform/content/loader.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "range_bounds.h"

namespace rr::test {
namespace {

const Bound kBounds[] = {
    // The walking push, an impulse on the torso every frame: 1e3 throws the
    // fighters 3 km, -1.5e3 43 km; 3e38 is NaN.
    {"WalkPush", "TovController", "force", {"1e3", "-1500", "3e38", "-3e38", "100.5", "-0.5"}, "100", "from 0 to 100"},
    {"BotWalkPush", "botController", "force", {"1e15", "-3e38"}, "100", "from 0 to 100"},
    // The fist's kick: 1e5 throws the fighter 9 km, 1e10 is NaN.
    {"PunchKick", "TovController", "punchForce", {"1e5", "1e10", "-3e38", "101"}, "100", "from 0 to 100"},
    // Feet pressed down every step: 1e4 and -500 throw the fighter up and
    // away (17 m, 200 m), 3e38 is NaN.
    {"FeetDown", "TovController", "FeetMountForce", {"1e4", "-500", "3e38", "-3e38", "1001"}, "1000", "from 0 to 1000"},
    // The bend of a step: 1e20 is NaN.
    {"StepBend", "TovController", "StepHeight", {"1e20", "3e38", "-3e38", "10.5"}, "10", "from 0 to 10"},
    // The pelvis's lift: 700 N lifts the 62 kg fighter off (24 m up in
    // 8 s), -1e5 throws it 51 km, 3e38 leaves it 2e33 m away.
    {"Lift", "TovController", "massforce", {"700", "-1e5", "3e38", "-3e38", "301"}, "300", "from -300 to 300"},
    {"BotLift", "botController", "massforce", {"1e15", "-3e38"}, "-300", "from -300 to 300"},
    // The drives' strengths take any value but a negative one.
    {"Balance", "TovController", "balanceStrength", {"-1", "-3e38"}, "3e38", "at least 0"},
    {"Limbs", "botController", "limbStrength", {"-1"}, "3e38", "at least 0"},
    {"Arms", "TovController", "armStrength", {"-3e38"}, "0", "at least 0"},
    // A counted punch's push on the struck fighter: 300 throws it 5.5 km,
    // 1e15 is NaN, 50 leaves fights undecided, 25 throws it over the ropes.
    {"HitPush", "ImpactContact", "forcepunchfloat", {"300", "1e15", "-3e38", "50", "21"}, "20", "from 0 to 20"},
    {"BotHitPush", "botimpactContact", "forcepunchfloat", {"1e15", "-3e38"}, "20", "from 0 to 20"},
    // The knock-out throw: 1e4 throws the loser 16 km, 1e15 is NaN.
    {"KnockOutThrow", "ImpactContact", "deadPunchFloat", {"1e4", "1e15", "3e38", "-1e15", "51"}, "50", "from 0 to 50"},
    {"BotKnockOutThrow", "botimpactContact", "deadPunchFloat", {"-3e38", "3e38"}, "50", "from 0 to 50"},
    // A punch of -3e38 heals the health past the floats.
    {"PunchTakes", "ImpactContact", "healthFloat", {"-3e38", "-1", "1001"}, "1000", "from 0 to 1000"},
    {"Health", "gamecontrol", "health1float", {"3e38", "0", "1001"}, "1000", "> 0 and at most 1000"},
    {"Wins", "gamecontrol", "score2int", {"6", "-1"}, "5", "from 0 to 5"},
    {"Energy", "TovController", "punchint2", {"3e38", "-1", "101"}, "100", "from 0 to 100"},
    {"BotEnergyLimit", "botController", "targetPunchlimit2", {"3e38", "-10"}, "100", "from 0 to 100"},
    {"BrainWait", "botControl", "punchMax", {"3e38", "-1", "61"}, "60", "from 0 to 60"},
    {"ArmReturn", "TovController", "armResetTime", {"3e38", "-1"}, "60", "from 0 to 60"},
    {"GuardPose", "TovController", "joint1x", {"1e21", "-1e21"}, "1e6", "from -1000000 to 1000000"},
    // Scenery: a boat rocking 3e38 times a second turns NaN after 1.2 s (its
    // time × frequency is no float); a sway past 100 a second is a blur.
    {"Rock", "rotatescript", "frequency", {"3e38", "-1"}, "100", "from 0 to 100"},
    {"Sway", "tarafmove", "m_frequency", {"3e38", "101"}, "100", "from 0 to 100"},
    {"Shot", "bulletLauncher", "speed", {"3e38", "1001", "-1"}, "1000", "from 0 to 1000"},
    // A camera turned 3e38 degrees a mouse step is NaN at the second step.
    {"OrbitTurn", "CameraController", "rotateSpeed", {"3e38", "-101"}, "-100", "from -100 to 100"},
    {"SkyColour", "arenaSky", "color", {"[3e38, 0, 0]", "[0, 0, 1.5]", "[0, -1, 0]"}, "[1, 1, 1]", "from 0 to 1"},
};

class GameRanges : public ::testing::TestWithParam<Bound> {
 protected:
  static void SetUpTestSuite() { registerGameComponents(); }
  RangeScene scene;
};

TEST_P(GameRanges, AValuePastTheBoundIsRefusedFromAFileAndFromSetAndTheBoundIsTaken) { scene.check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Game, GameRanges, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// Fields that take any value of their kind (or any that is not negative),
// because none breaks anything; content/README.md says why for each.
const std::set<std::string> kUnbounded = {
    // The engine's: a drive is an implicit spring (3e38 of each steps
    // finite), damping stays below 1, friction is held to the normal push,
    // a band wider than the world is none, a corner radius is held to half
    // its rectangle, durations and frequencies of effects.
    "ConfigurableJoint.angularXDrive",
    "ConfigurableJoint.angularYZDrive",
    "ConfigurableJoint.linearLimit",
    "RigidBody.drag",
    "RigidBody.angularDrag",
    "Collider.friction",
    "UiImage.cornerRadius",
    "ParticleSystem.duration",
    "FeedbackEffects.shakeDuration",
    "FeedbackEffects.shakeFrequency",
    "FeedbackEffects.player",
    "Canvas.sortOrder",
    "Animation.keys",
    // The engine's colours, drawn as they are given.
    "Camera.background",
    "Camera.ground",
    "Light.color",
    "MeshRenderer.color",
    "ParticleSystem.color",
    "UiButton.normalColor",
    "UiButton.highlightedColor",
    "UiButton.pressedColor",
    "UiButton.disabledColor",
    "UiImage.color",
    "UiText.color",
    "UiText.outlineColor",
    // The game's: the fighters' drive strengths feed the drives above.
    "TovController.balanceStrength",
    "TovController.limbStrength",
    "TovController.armStrength",
    "botController.balanceStrength",
    "botController.limbStrength",
    "botController.armStrength",
};

// Reads nothing: numbers need no references or sounds.
struct NoReferences : LoadContext {
  void resolveObject(const std::string&, std::function<void(SceneObject*)>) override {}
  AudioClip* clip(const std::string&) override { return nullptr; }
};

// Whether the field takes `value` (given as JSON).
bool takes(const TypeInfo& t, const FieldInfo& f, const nlohmann::json& value) {
  std::unique_ptr<Component> c = t.create();
  NoReferences ctx;
  try {
    f.read(*c, ContentValue(&value), ctx);
    return true;
  } catch (const ContentError&) {
    return false;
  }
}

TEST(EveryNumber, OfEveryComponentHasABoundOnBothSidesButForTheFieldsThatTakeAnyValue) {
  registerGameComponents();
  // The largest numbers there are of each sign, alone and in lists of every
  // length a field takes (vectors, pairs, colours, records).
  std::vector<nlohmann::json> extremes;
  for (const nlohmann::json& n :
       {nlohmann::json(3e38), nlohmann::json(-3e38), nlohmann::json(INT32_MAX), nlohmann::json(INT32_MIN)}) {
    extremes.push_back(n);
    for (size_t length = 1; length <= 8; ++length) {
      nlohmann::json list = nlohmann::json::array();
      for (size_t i = 0; i < length; ++i) list.push_back(i == 0 ? n : nlohmann::json(0));
      extremes.push_back(list);
    }
  }
  std::vector<std::string> open;
  for (const std::string& name : Registry::get().names()) {
    const TypeInfo& t = *Registry::get().find(name);
    for (const FieldInfo& f : t.fields) {
      const std::string id = name + "." + f.name;
      if (kUnbounded.count(id)) continue;
      for (const nlohmann::json& v : extremes)
        if (takes(t, f, v)) {
          open.push_back(id + " takes " + v.dump());
          break;
        }
    }
  }
  EXPECT_TRUE(open.empty()) << [&] {
    std::string s;
    for (const std::string& o : open) s += "\n  " + o;
    return s;
  }();
}

}  // namespace
}  // namespace rr::test
