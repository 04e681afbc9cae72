// Physics fields in content: a bad shape or drive is an error naming the
// file, the object and the field, never a silent default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/runtime.h"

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

}  // namespace
}  // namespace rr::test
