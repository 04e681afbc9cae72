// Physics fields in content: a bad shape or drive is an error naming the
// file, the object and the field, never a silent default; the largest
// values content may give keep the fighters' physics finite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "platform/physics/physics.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

class PhysicsContent : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("rr-physics-content-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": ["S"], "layers": ["Default"]})";
  }
  void TearDown() override { fs::remove_all(dir); }
  // The one-line error of a scene holding `object`, or "" when it loads.
  std::string errorOf(const std::string& object) {
    std::ofstream(dir / "scenes" / "S.json") << "{\"objects\": [" << object << "]}";
    RunOptions o;
    o.contentDir = dir.string();
    try {
      Runtime rt(o);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir;
};

TEST_F(PhysicsContent, BadShapesAndDrivesAreErrorsThatNameTheFileObjectAndField) {
  struct Case {
    const char* component;
    const char* field;
    const char* why;
  };
  const Case cases[] = {
      {R"({"type": "Collider", "fields": {"shape": "cube"}})", "shape", "unknown shape 'cube'"},
      {R"({"type": "ConfigurableJoint", "fields": {"angularXDrive": {"spring": "hard"}}})", "angularXDrive", "spring"},
      {R"({"type": "ConfigurableJoint", "fields": {"angularYZDrive": {"stiffness": 5}}})", "angularYZDrive",
       "unknown drive field 'stiffness'"},
      {R"({"type": "ConfigurableJoint", "fields": {"angularXDrive": {"spring": -1}}})", "angularXDrive",
       "must not be negative"},
      {R"({"type": "ConfigurableJoint", "fields": {"angularXDrive": {"maxForce": "lots"}}})", "angularXDrive",
       "maxForce"},
  };
  for (const Case& c : cases) {
    std::string err = errorOf(std::string(R"({"name": "Limb", "components": [)") + c.component + "]}");
    EXPECT_NE(err.find("S.json"), std::string::npos) << err;
    EXPECT_NE(err.find("Limb"), std::string::npos) << err;
    EXPECT_NE(err.find(c.field), std::string::npos) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
  }
  // A drive with an unlimited force, written either way, loads.
  EXPECT_EQ(errorOf(R"({"name": "Limb", "components": [{"type": "RigidBody"}, {"type": "ConfigurableJoint",
      "fields": {"angularXDrive": {"spring": 5, "maxForce": "inf"}, "angularYZDrive": {"damper": 1}}}]})"),
            "");
}

// Every physics bound at once on the fighters of the Sandbox, each in a run
// of its own, Red walking into Blue and both punching: the state stays
// finite (the guard would stop the run), however odd the fight looks.
TEST(PhysicsBounds, TheFightersStayFiniteWithEveryPhysicsValueAtItsBound) {
  const fs::path content = fs::path(::testing::TempDir()) / ("rr-physics-bounds-" + std::to_string(::getpid()));
  fs::remove_all(content);
  fs::copy(RR_CONTENT_DIR, content, fs::copy_options::recursive);
  auto edit = [&](const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(content / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(text.find(from), std::string::npos) << file;
    text.replace(text.find(from), from.size(), to);
    std::ofstream(content / file) << text;
  };
  // The world's settings and an object's scale come from the files.
  edit("build.json", "\"gravity\": [0, -9.81, 0]", "\"gravity\": [0, -100, 0]");
  edit("scenes/Sandbox.json", "\"position\": [0.5, 0, 0],",
       "\"position\": [0.5, 0, 0], \"scale\": [1000, 1000, 1000],");
  struct Case {
    const char* name;
    std::vector<std::string> sets;
  } cases[] = {
      {"gravity and scale", {}},
      {"masses",
       {"Red/Head:RigidBody.mass=1e6", "Red/RightFoot:RigidBody.mass=1e6", "Red/LeftHand:RigidBody.mass=1e6"}},
      {"sizes",
       {"Red/Head:Collider.radius=1000", "Red/UpperRightArm:Collider.height=1000",
        "Red/Root:Collider.size=[1000,1000,1000]"}},
      {"offsets", {"Red/Head:Collider.center=[0,1000,0]", "Red/Head:ConfigurableJoint.anchor=[0,-1000,0]"}},
      {"directions",
       {"Red/Head:ConfigurableJoint.axis=[1e6,0,0]", "Red/Head:ConfigurableJoint.secondaryAxis=[0,-1e6,0]",
        "Red/Head:ConfigurableJoint.targetRotation=[1e6,0,0,-1e6]",
        "Red/Head:ConfigurableJoint.startRotation=[0,1e6,0,1]"}},
      {"drives (no bound)",
       {R"(Red/Head:ConfigurableJoint.angularXDrive={"spring":3e38,"damper":3e38,"maxForce":3e38})",
        R"(Red/LowerLeftLeg:ConfigurableJoint.angularYZDrive={"spring":3e38})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunOptions o;
    o.scene = "Sandbox";
    o.contentDir = content.string();
    o.dataDir = (content / "data").string();
    o.keys = "c@0.5-5,w@1-2,s@2.5-4,left@0.5-5,up@1-3";
    o.sets = c.sets;
    Runtime rt(o);
    EXPECT_NO_THROW(rt.runSeconds(5));
    EXPECT_TRUE(physicsStateFinite());
  }
  fs::remove_all(content);
}

}  // namespace
}  // namespace rr::test
