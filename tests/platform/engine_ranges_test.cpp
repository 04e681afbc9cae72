// The ranges of the engine's own components and of the loader's object and
// world settings: a value past a bound (the one that broke the simulation
// or the picture when it was measured, and the first past the bound) is
// refused where it is read, from a content file naming the file, object and
// field, and from --set naming the setting; the bound itself is taken.
// Why each bound lies where it does: content/README.md and the headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/content/loader.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/components.h"
#include "platform/services/feedback.h"
#include "platform/ui/ui.h"
#include "range_bounds.h"

namespace rr::test {
namespace {

const Bound kBounds[] = {
    // A 0.11 m ball of 3e7 kg sinks through the floor; 1e23 kg is NaN.
    {"Mass", "RigidBody", "mass", {"3e7", "1e23", "1.01e6"}, "1e6", "must be > 0 and at most 1000000"},
    // Box sizes of 1e11, a radius of 1e9, a capsule of 5e4 m: NaN.
    {"BoxSize", "Collider", "size", {"[1e11, 0.2, 0.2]", "[0.2, 1001, 0.2]"}, "[1000, 0.2, 0.2]", "at most 1000"},
    {"Radius", "Collider", "radius", {"1e9", "1001"}, "1000", "at most 1000"},
    {"CapsuleHeight", "Collider", "height", {"5e4", "1001"}, "1000", "must be from 0 to 1000"},
    // A collider 1e17 m off its body, a joint anchored 1e11 m off: NaN.
    {"ColliderCentre", "Collider", "center", {"[0, 1e17, 0]", "[0, -1001, 0]"}, "[0, -1000, 0]", "from -1000 to 1000"},
    {"JointAnchor",
     "ConfigurableJoint",
     "anchor",
     {"[0, 1e11, 0]", "[1001, 0, 0]"},
     "[1000, 0, 0]",
     "from -1000 to 1000"},
    // An axis of 1e21 squares past the floats: the joint is NaN.
    {"JointAxis",
     "ConfigurableJoint",
     "axis",
     {"[1e21, 0, 0]", "[2e6, 0, 0]"},
     "[1e6, 0, 0]",
     "from -1000000 to 1000000"},
    {"JointSecondaryAxis", "ConfigurableJoint", "secondaryAxis", {"[0, 1e21, 0]"}, "[0, -1e6, 0]", "1000000"},
    {"JointBandAxis", "ConfigurableJoint", "linearLimitAxis", {"[0, 0, 1e21]"}, "[0, 0, 1e6]", "1000000"},
    {"JointTarget",
     "ConfigurableJoint",
     "targetRotation",
     {"[1e21, 0, 0, 1]", "[0, 0, 0, 1.1e6]"},
     "[1e6, 0, 0, 1]",
     "from -1000000 to 1000000"},
    {"JointStart", "ConfigurableJoint", "startRotation", {"[1e20, 0, 0, 1]"}, "[0, 1e6, 0, 1]", "from -1000000"},
    // The picture: a mesh, a near plane, a light, a UI or a text past these
    // draws nothing (or all white); a shake past it throws the camera away.
    {"MeshRadius", "MeshRenderer", "radius", {"3e38", "10001"}, "10000", "from 0 to 10000"},
    {"MeshCentre", "MeshRenderer", "center", {"[0, 0, 3e38]"}, "[0, 0, 10000]", "from -10000 to 10000"},
    {"NearClip", "Camera", "nearClip", {"3e38", "1001"}, "1000", "at most 1000"},
    {"FarClip", "Camera", "farClip", {"3e38", "100001"}, "100000", "at most 100000"},
    {"LightIntensity", "Light", "intensity", {"3e38", "101"}, "100", "from 0 to 100"},
    {"LightRange", "Light", "range", {"3e38"}, "10000", "at most 10000"},
    {"CanvasReference", "Canvas", "referenceWidth", {"3e38", "16385"}, "16384", "at most 16384"},
    {"CanvasPortraitReference", "Canvas", "portraitReferenceHeight", {"3e38"}, "16384", "from 0 to 16384"},
    {"WidgetSize",
     "UiTransform",
     "size",
     {"[3e38, 56]", "[0, -100001]"},
     "[100000, -100000]",
     "from -100000 to 100000"},
    {"WidgetPosition", "UiTransform", "position", {"[3e38, 20]"}, "[-100000, 20]", "from -100000 to 100000"},
    {"WidgetPortraitScale", "UiTransform", "portraitScale", {"3e38"}, "2", "from -100000 to 100000"},
    {"FontSize", "UiText", "fontSize", {"3e38", "1001"}, "1000", "at most 1000"},
    {"SmallestFontSize", "UiText", "minFontSize", {"3e38"}, "1000", "at most 1000"},
    {"SliderEnd", "UiSlider", "maxValue", {"3e38", "-2e9"}, "1e9", "from -1e+09 to 1e+09"},
    {"Shake", "FeedbackEffects", "shakeStrength", {"3e38", "10.5"}, "10", "from 0 to 10"},
    {"Rumble", "FeedbackEffects", "vibrationStrength", {"1.5"}, "1", "from 0 to 1"},
    {"RumbleLength", "FeedbackEffects", "vibrationDuration", {"3e38", "11"}, "10", "from 0 to 10"},
};

class Ranges : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerPhysicsComponents();
    registerRenderComponents();
    registerUiComponents();
    registerAudioComponents();
    registerServiceComponents();
  }
  void SetUp() override { Engine::get().reset(); }
  std::string load(const std::string& object, const std::string& gravity = "[0, -9.81, 0]") {
    return scene.load(object, gravity);
  }
  RangeScene scene;
};

class EngineRanges : public Ranges, public ::testing::WithParamInterface<Bound> {};

TEST_P(EngineRanges, AValuePastTheBoundIsRefusedFromAFileAndFromSetAndTheBoundIsTaken) { scene.check(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Engine, EngineRanges, ::testing::ValuesIn(kBounds),
                         [](const auto& info) { return std::string(info.param.name); });

// An object's place, size and turn, and the world's gravity, as the loader
// reads them: a fighter at 1e20 m has no distance to the ring (it squares
// past the floats), one scaled by 1e20 is NaN, a gravity of -700 drops the
// fighters through the floor.
TEST_F(Ranges, AnObjectsTransformAndTheGravityPastTheirBoundsAreRefusedTheBoundsTaken) {
  const char* kFall = "[0, -9.81, 0]";
  struct Case {
    const char* object;
    const char* gravity;
    std::vector<std::string> says;
  } refused[] = {
      {R"("position": [0, 1e20, 0])", kFall, {"scenes/S.json", "object 'X'", "\"position\"", "from -10000 to 10000"}},
      {R"("position": [10001, 0, 0])", kFall, {"\"position\"", "10001 is out of range"}},
      {R"("scale": [1e20, 1e20, 1e20])", kFall, {"scenes/S.json", "object 'X'", "\"scale\"", "at most 1000"}},
      {R"("scale": [1, 1001, 1])", kFall, {"\"scale\"", "> 0 and at most 1000"}},
      {R"("scale": [1, 0, 1])", kFall, {"\"scale\"", "0 is out of range"}},
      {R"("rotation": [1e21, 0, 0, 1])", kFall, {"object 'X'", "\"rotation\"", "from -1000000 to 1000000"}},
      {R"("position": [0, 0, 0])", "[0, -700, 0]", {"build.json", "\"gravity\"", "from -100 to 100"}},
      {R"("position": [0, 0, 0])", "[0, -3e38, 0]", {"build.json", "\"gravity\"", "from -100 to 100"}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.object + std::string(" ") + c.gravity);
    const std::string err = load(c.object, c.gravity);
    for (const std::string& s : c.says) EXPECT_NE(err.find(s), std::string::npos) << err;
  }
  EXPECT_EQ(load(R"("position": [-10000, 10000, 0], "scale": [1000, 0.001, 1], "rotation": [1e6, 0, 0, -1e6])",
                 "[100, -100, 0]"),
            "");
}

}  // namespace
}  // namespace rr::test
