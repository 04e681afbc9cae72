// The camera's field of view in pictures of any shape: a camera with a
// `fitAspect` widens its vertical field in narrower pictures so that the
// view keeps its width (a phone held upright sees what a landscape window
// sees side by side); wider pictures, and cameras without one, keep theirs.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/vec.h"
#include "platform/render/components.h"

namespace rr::test {
namespace {

TEST(Camera, AFitAspectKeepsTheViewsWidthInNarrowerPicturesOnly) {
  struct Case {
    const char* what;
    float fov, fitAspect, aspect;
  } cases[] = {
      {"no fit: upright keeps its field", 26, 0, 0.5625f},
      {"the fit's own shape", 26, 16.0f / 9, 16.0f / 9},
      {"wider than the fit", 26, 16.0f / 9, 2.4f},
      {"a phone upright", 26, 16.0f / 9, 0.5625f},
      {"a tall phone upright", 34, 16.0f / 9, 1080.0f / 2400},
      {"4:3", 16, 16.0f / 9, 4.0f / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera cam;
    cam.fieldOfView = c.fov;
    cam.fitAspect = c.fitAspect;
    const float v = cam.fieldOfViewFor(c.aspect);
    const auto halfWidth = [](float vfov, float aspect) { return std::tan(vfov * 0.5f * kDeg2Rad) * aspect; };
    if (c.fitAspect > 0 && c.aspect < c.fitAspect) {
      EXPECT_GT(v, c.fov);
      EXPECT_NEAR(halfWidth(v, c.aspect), halfWidth(c.fov, c.fitAspect), 1e-4f);
    } else {
      EXPECT_FLOAT_EQ(v, c.fov);
    }
    EXPECT_LE(v, 170);
  }
}

}  // namespace
}  // namespace rr::test
