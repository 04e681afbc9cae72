// The pieces of the window that need no display: the frame clock, the primitive
// meshes, the particle effects, the glyph layout, the advertising service and
// the feedback effects.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "platform/core/engine.h"
#include "platform/log/events.h"
#include "platform/render/components.h"
#include "platform/render/internal/font.h"
#include "platform/render/internal/meshes.h"
#include "platform/render/internal/particles.h"
#include "platform/render/internal/passes.h"
#include "platform/services/ads.h"
#include "platform/services/feedback.h"
#include "platform/ui/drawlist.h"
#include "platform/ui/internal/text_layout.h"
#include "platform/window/internal/frame_clock.h"
#include "platform/window/internal/pointer_ids.h"

namespace rr {
namespace {

// ---- frame clock --------------------------------------------------------------

TEST(FrameSmoother, UnevenFramesAdvanceEvenlyAndKeepUpWithTheWallClock) {
  FrameSmoother s;
  // lo starts above and hi below the steps expected here, so the first step looked at replaces
  // both.
  double wall = 0, game = 0, lo = 1, hi = 0;
  for (int i = 0; i < 400; ++i) {
    // Even frames take 0.040 s and odd ones 0.090 s, a mean of 0.065 s. The raw times swing by
    // 0.050 s, and the smoothed steps may swing by less than 0.012 s.
    double measured = i % 2 ? 0.090 : 0.040;  // a slow machine stuttering
    wall += measured;
    double step = s.next(measured);
    game += step;
    // The first 51 steps are left out of the swing, while the smoother settles on the pace. They
    // still count in the game total below.
    if (i > 50) {
      lo = std::min(lo, step);
      hi = std::max(hi, step);
    }
  }
  EXPECT_LT(hi - lo, 0.012) << "steps still swing from " << lo << " to " << hi;
  // 400 frames add up to 26 s of wall time. Even steps alone are not enough: a step slightly too
  // short on each frame would add up to more than 0.1 s here.
  EXPECT_NEAR(game, wall, 0.1);
}

TEST(FrameSmoother, StallsAreDroppedAndAChangeOfPaceIsFollowed) {
  FrameSmoother s;
  // Half a second at a steady 60 frames a second gives the smoother a pace, so the 3 s that follow
  // stand out as a stall.
  for (int i = 0; i < 30; ++i) s.next(1.0 / 60);
  double afterStall = s.next(3.0);  // the window was dragged for 3 s
  EXPECT_LE(afterStall, FrameSmoother::kLongestFrame);
  double game = 0;
  // 120 frames of 0.070 s make 8.4 s. The sum is taken while the smoother is still moving over
  // from 1/60 s, so it also shows how much time the change of pace costs.
  for (int i = 0; i < 120; ++i) game += s.next(0.070);
  EXPECT_NEAR(s.next(0.070), 0.070, 0.003);
  EXPECT_NEAR(game, 120 * 0.070, 0.26);  // within the one dropped quarter second
  // A clock that steps backwards must not take the game back with it.
  EXPECT_GE(s.next(-1), 0.0);
}

// ---- touch fingers ------------------------------------------------------------

TEST(FingerIds, EachFingerKeepsItsOwnPointerUntilItLifts) {
  FingerIds ids;
  // The first number is the device and the second the finger on it; a and other differ only in the
  // device.
  FingerIds::Key a{7, 100}, b{7, 101}, c{7, 102}, other{9, 100};
  EXPECT_EQ(ids.down(a), 1);
  EXPECT_EQ(ids.down(b), 2);
  EXPECT_EQ(ids.down(a), 1) << "a repeated down keeps the id";
  EXPECT_EQ(ids.down(other), 3) << "the same finger number on another device is another finger";
  EXPECT_EQ(ids.find(b), 2);
  // up() returns the id it frees, so the caller can still tell which pointer was lifted. After
  // this, 2 and 3 are held and 1 is free for c.
  EXPECT_EQ(ids.up(a), 1);
  EXPECT_EQ(ids.find(a), -1);
  EXPECT_EQ(ids.down(c), 1) << "the lowest free id is reused";
  EXPECT_EQ(ids.find(b), 2) << "a held finger is not renumbered";
  EXPECT_EQ(ids.up(a), -1) << "a finger lifted twice";
  EXPECT_EQ(ids.find({7, 555}), -1) << "a move of a finger never seen going down";
  // b, other and c are still down. The second up(a) and the lookup of an unknown finger have
  // changed nothing.
  EXPECT_EQ(ids.count(), 3u);
}

// ---- meshes -------------------------------------------------------------------

struct MeshCase {
  // Besides labelling failures, the name picks the outward direction in the winding check: "plane"
  // is compared there by its text.
  const char* name;
  gfx::MeshData mesh;
  Vec3 lo, hi;
};

gfx::MeshKey cellBox(int x, int y, int z) {
  gfx::MeshKey key{gfx::MeshKey::Shape::CellBox};
  key.cells[0] = static_cast<uint8_t>(x);
  key.cells[1] = static_cast<uint8_t>(y);
  key.cells[2] = static_cast<uint8_t>(z);
  return key;
}

TEST(PrimitiveMeshes, ClosedShapesFaceOutwardAndFillTheirUnitBounds) {
  std::vector<MeshCase> cases = {
      {"box", gfx::makeBox(), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"sphere", gfx::makeSphere(), {-1, -1, -1}, {1, 1, 1}},
      {"capsule", gfx::makeCapsule(0.75f), {-1, -1.75f, -1}, {1, 1.75f, 1}},
      {"cylinder", gfx::makeCylinder(), {-1, -0.5f, -1}, {1, 0.5f, 1}},
      {"plane", gfx::makePlane(), {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
      {"box in cells", gfx::makeMesh(cellBox(7, 1, 3)), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      // The coarsest cut of each round shape still reaches its bounds.
      {"coarse sphere",
       gfx::makeMesh({gfx::MeshKey::Shape::Sphere, 0, gfx::kDetailLevels - 1}),
       {-1, -1, -1},
       {1, 1, 1}},
      {"coarse capsule",
       gfx::makeMesh({gfx::MeshKey::Shape::Capsule, 38, gfx::kDetailLevels - 1}),
       {-1, -1.76f, -1},
       {1, 1.76f, 1}},
      {"coarse cylinder",
       gfx::makeMesh({gfx::MeshKey::Shape::Cylinder, 0, gfx::kDetailLevels - 1}),
       {-1, -0.5f, -1},
       {1, 0.5f, 1}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.mesh.indices.empty());
    ASSERT_EQ(c.mesh.indices.size() % 3, 0u);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
    for (auto& v : c.mesh.vertices)
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], v.position[a]);
        hi[a] = std::max(hi[a], v.position[a]);
      }
    for (int a = 0; a < 3; ++a) {
      EXPECT_NEAR(lo[a], c.lo[a], 1e-4) << "axis " << a;
      EXPECT_NEAR(hi[a], c.hi[a], 1e-4) << "axis " << a;
    }
    // Every real triangle turns counter-clockwise seen from outside: its
    // winding normal points away from the shape's middle (a cull-face fault
    // would hide the fighters from the camera).
    int wrong = 0;
    for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
      const auto& a = c.mesh.vertices[c.mesh.indices[i]];
      const auto& b = c.mesh.vertices[c.mesh.indices[i + 1]];
      const auto& d = c.mesh.vertices[c.mesh.indices[i + 2]];
      Vec3 n = cross(b.position - a.position, d.position - a.position);
      if (n.sqrMagnitude() < 1e-12f) continue;
      Vec3 mid = (a.position + b.position + d.position) / 3;
      Vec3 out = std::string(c.name) == "plane" ? Vec3::up() : mid;
      if (dot(n, out) <= 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    for (auto& v : c.mesh.vertices) {
      EXPECT_NEAR(v.normal.magnitude(), 1.0f, 1e-3);
      EXPECT_GE(v.u, -1e-5f);
      EXPECT_LE(v.u, 1 + 1e-5f);
      EXPECT_GE(v.v, -1e-5f);
      EXPECT_LE(v.v, 1 + 1e-5f);
    }
  }
}

// A coarser cut is chosen only where its faces stay within the allowed
// distance of the true surface: the stated error of each level bounds (and
// is close to) how far inside the unit sphere its faces' middles lie.
TEST(PrimitiveMeshes, EachDetailLevelStaysWithinItsStatedErrorOfTheSphere) {
  for (int level = 0; level < gfx::kDetailLevels; ++level) {
    SCOPED_TRACE(level);
    gfx::MeshData m = gfx::makeMesh({gfx::MeshKey::Shape::Sphere, 0, static_cast<uint8_t>(level)});
    float worst = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
           c = m.vertices[m.indices[i + 2]].position;
      // The corners lie on the sphere and the flat face between them dips inside it. The face's
      // middle and the middles of its three edges are sampled, and 1 minus the distance from the
      // centre is the depth.
      for (Vec3 p : {(a + b + c) / 3, (a + b) / 2, (b + c) / 2, (c + a) / 2})
        worst = std::max(worst, 1 - p.magnitude());
    }
    float stated = gfx::kRoundDetail[level].chordError;
    EXPECT_LE(worst, stated + 1e-4f);
    // A stated error far above the real one would also pass the check before this, but it would
    // make detailFor keep finer meshes than the limit asks for.
    EXPECT_GE(worst, stated * 0.6f);
    if (level > 0) {
      EXPECT_LT(m.indices.size(), gfx::makeMesh({gfx::MeshKey::Shape::Sphere}).indices.size());
    }
  }
  struct Case {
    float radius, maxError;
    int level;
  };
  // Radii in pixels: big or near things keep the full mesh; small ones get
  // the coarsest that strays no more than allowed.
  for (const Case& c : std::vector<Case>{
           {200, 0.5f, 0}, {30, 0.5f, 0}, {15, 0.5f, 1}, {8, 0.5f, 2}, {2, 0.5f, 3}, {0, 0.5f, 3}, {8, 0, 0}}) {
    int level = gfx::detailFor(c.radius, c.maxError);
    EXPECT_EQ(level, c.level) << "radius " << c.radius << " error " << c.maxError;
    if (level > 0) {
      // chordError is for a unit radius, so times the radius it is in pixels. At radius 15 and a
      // limit of 0.5, level 1 fits only if its error is at most 0.033. Level 0 is exempt: nothing
      // finer exists to fall back on.
      EXPECT_LE(c.radius * gfx::kRoundDetail[level].chordError, c.maxError);
    }
  }
}

// A big box is drawn a run of cells at a time: the cells must tile each
// face exactly, each cell's indices must be its own two triangles, and
// neighbouring cells and faces must meet on the very same coordinates, or
// the floor under them would show through a crack.
TEST(PrimitiveMeshes, ABoxInCellsTilesEveryFaceWithoutACrack) {
  const gfx::MeshKey key = cellBox(5, 2, 3);
  const gfx::MeshData m = gfx::makeMesh(key);
  const std::vector<gfx::BoxCell>& cells = gfx::boxCells(key);
  const int n[3] = {5, 2, 3};
  ASSERT_EQ(cells.size(), 2u * (5 * 2 + 2 * 3 + 5 * 3));
  ASSERT_EQ(m.indices.size(), cells.size() * 6);
  std::map<std::pair<int, int>, float> faceArea;  // by axis and side
  for (const gfx::BoxCell& c : cells) {
    const int axis = c.normal.x != 0 ? 0 : (c.normal.y != 0 ? 1 : 2);
    float area = 1;
    for (int a = 0; a < 3; ++a)
      if (a != axis) area *= c.hi[a] - c.lo[a];
    faceArea[{axis, c.normal[axis] > 0}] += area;
    for (uint32_t k = c.firstIndex; k < c.firstIndex + 6; ++k) {
      const gfx::MeshVertex& v = m.vertices[m.indices[k]];
      EXPECT_TRUE(v.normal == c.normal);
      for (int a = 0; a < 3; ++a) {
        EXPECT_GE(v.position[a], c.lo[a]);
        EXPECT_LE(v.position[a], c.hi[a]);
      }
    }
  }
  ASSERT_EQ(faceArea.size(), 6u);
  for (auto& [face, area] : faceArea) EXPECT_NEAR(area, 1.0f, 1e-5f);
  // Every coordinate is one of its axis's cell edges, bit for bit, and no
  // face holds a corner twice (its cells share their vertices).
  std::set<std::tuple<float, float, float, float, float, float>> seen;
  for (const gfx::MeshVertex& v : m.vertices) {
    for (int a = 0; a < 3; ++a) {
      bool edge = false;
      for (int k = 0; k <= n[a]; ++k)
        edge = edge || v.position[a] == (k == n[a] ? 0.5f : -0.5f + static_cast<float>(k) / static_cast<float>(n[a]));
      EXPECT_TRUE(edge) << "axis " << a << " at " << v.position[a];
    }
    EXPECT_TRUE(seen.insert({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z}).second);
  }
}

TEST(PrimitiveMeshes, ABoxFaceShowsItsTextureTheRightWayRoundFromOutside) {
  // The face towards -z is seen by a camera looking along +z, whose right is
  // +x and up +y: u must grow to the right and v upwards, or an in-scene
  // screen would show the arena mirrored.
  gfx::MeshData box = gfx::makeBox();
  // Without this flag the test would pass if no vertex faced -z, since the loop would then check
  // nothing.
  bool found = false;
  for (auto& v : box.vertices) {
    if (v.normal.z > -0.99f) continue;
    found = true;
    // The box runs from -0.5 to 0.5, so its left edge has u = 0 and its right edge u = 1. A
    // mirrored face would give 0.5 - x.
    EXPECT_NEAR(v.u, v.position.x + 0.5f, 1e-5);
    EXPECT_NEAR(v.v, v.position.y + 0.5f, 1e-5);
  }
  EXPECT_TRUE(found);
}

// ---- light beams ---------------------------------------------------------------

// A spot light's beam ends on a ground only where what it leaves out lies
// behind the ground's top for the eye (it would fail the depth test): every
// point of the cone above the ground is still drawn, none beneath it, and a
// ground too small to hide the rest leaves the facets whole.
TEST(LightBeams, ABeamEndsOnAGroundOnlyWhereTheGroundHidesTheRest) {
  gfx::SpotLight spot;
  spot.pos = {-3, 6.5f, -2.5f};
  spot.dir = Vec3{0.5f, -0.85f, 0.4f}.normalized();
  spot.range = 14;
  spot.angleDeg = 34;
  spot.beam = true;
  const gfx::Mat4 model = gfx::beamModel(spot);
  // The fight's camera: 1.9 m up, 13 m back, 26° high, a 16:9 picture.
  gfx::View view;
  view.pos = {0, 1.9f, -13};
  view.nearClip = 0.3f;
  const Quat look = Quat::euler(1.8f, 0, 0);
  view.viewProj = gfx::Mat4::perspective(26, 16.0f / 9, 0.3f, 100) * gfx::Mat4::view(view.pos, look);
  auto inView = [&](Vec3 p) {
    float c[4];
    for (int r = 0; r < 4; ++r)
      c[r] = view.viewProj.at(r, 0) * p.x + view.viewProj.at(r, 1) * p.y + view.viewProj.at(r, 2) * p.z +
             view.viewProj.at(r, 3);
    return c[3] > 0 && std::abs(c[0]) <= c[3] && std::abs(c[1]) <= c[3] && std::abs(c[2]) <= c[3];
  };
  auto ground = [](float size) {
    gfx::SceneFrame frame;
    gfx::DrawItem floor;
    floor.mesh = {gfx::MeshKey::Shape::Box};
    floor.model = gfx::Mat4::trs({0, -0.1f, 0}, Quat::identity(), {size, 0.2f, size});
    frame.items.push_back(floor);
    std::vector<gfx::BeamGround> out;
    gfx::beamGrounds(frame, out);
    return out;
  };
  const gfx::MeshData cone = gfx::makeCone();
  auto world = [&](const float* v) { return model.point({v[0], v[1], v[2]}); };
  // Whether a point of the cone's own space lies in one of the drawn triangles.
  auto drawn = [](const std::vector<float>& tris, Vec3 p) {
    for (size_t t = 0; t + 3 * gfx::kBeamVertexFloats <= tris.size(); t += 3 * gfx::kBeamVertexFloats) {
      Vec3 a{tris[t], tris[t + 1], tris[t + 2]}, b{tris[t + 5], tris[t + 6], tris[t + 7]},
          c{tris[t + 10], tris[t + 11], tris[t + 12]};
      Vec3 n = cross(b - a, c - a);
      if (std::abs(dot(p - a, n.normalized())) > 1e-4f) continue;
      if (dot(cross(b - a, p - a), n) >= -1e-9f && dot(cross(c - b, p - b), n) >= -1e-9f &&
          dot(cross(a - c, p - c), n) >= -1e-9f)
        return true;
    }
    return false;
  };

  std::vector<float> whole;
  gfx::beamTriangles(model, view, {}, whole);
  ASSERT_EQ(whole.size(), cone.indices.size() * gfx::kBeamVertexFloats);
  for (size_t v = 0; v < whole.size(); v += gfx::kBeamVertexFloats)
    EXPECT_EQ(whole[v + 4], whole[v + 2]);  // the share of the length along the cone is its z

  std::vector<float> cut;
  gfx::beamTriangles(model, view, ground(16), cut);
  int above = 0, beneath = 0;
  for (size_t t = 0; t + 2 < cone.indices.size(); t += 3)
    for (float s1 = 0.05f; s1 < 1; s1 += 0.1f)
      for (float s2 = 0.05f; s1 + s2 < 1; s2 += 0.1f) {
        const Vec3 a = cone.vertices[cone.indices[t]].position, b = cone.vertices[cone.indices[t + 1]].position,
                   c = cone.vertices[cone.indices[t + 2]].position;
        const Vec3 p = a + (b - a) * s1 + (c - a) * s2;
        const float y = model.point(p).y;
        if (y > 0.01f) {
          ++above;
          EXPECT_TRUE(drawn(cut, p)) << "a point above the floor is left out";
        } else if (y < -0.01f && inView(model.point(p))) {
          ++beneath;
          EXPECT_FALSE(drawn(cut, p)) << "a hidden point beneath the floor is drawn";
        }
      }
  EXPECT_GT(above, 100);
  EXPECT_GT(beneath, 100);

  std::vector<float> small;
  gfx::beamTriangles(model, view, ground(1), small);
  float lowest = 1e9f;
  for (size_t v = 0; v < small.size(); v += gfx::kBeamVertexFloats) lowest = std::min(lowest, world(&small[v]).y);
  EXPECT_LT(lowest, -1) << "a 1 m box hides little of the beam: its facets stay whole";
}

// ---- particles ----------------------------------------------------------------

gfx::EffectParams effect(const char* kind, bool loop) {
  // The origin is away from zero on each axis, so an effect that ignored it would be noticed. The
  // colour stays at its default, and tests that need another count, duration or tint change the
  // returned copy.
  gfx::EffectParams p;
  p.effect = kind;
  p.count = 40;
  p.duration = 1;
  p.loop = loop;
  p.origin = {1, 2, 3};
  p.seed = 77;
  return p;
}

TEST(ParticleEffects, BurstsFlyOutFallAndEndLoopsKeepGoing) {
  for (const char* kind : {"sparks", "blood", "confetti"}) {
    SCOPED_TRACE(kind);
    gfx::EffectParams p = effect(kind, false);
    std::vector<gfx::Particle> at0, later, gone, looped;
    // The particles are worked out from the parameters and a time alone, with no stepping in
    // between, so the test can ask for any moment directly. Each moment gets its own vector.
    gfx::simulateEffect(p, 0.0, at0);
    gfx::simulateEffect(p, 0.2, later);
    ASSERT_EQ(at0.size(), 40u);
    // Also guards the average below, which divides by this size.
    ASSERT_FALSE(later.empty());
    for (auto& q : at0) EXPECT_LT(distance(q.position, p.origin), 1e-4f);
    double spread = 0;
    for (auto& q : later) spread += distance(q.position, p.origin);
    EXPECT_GT(spread / static_cast<double>(later.size()), 0.1);
    gfx::simulateEffect(p, gfx::effectLifetime(p) + 0.01, gone);
    EXPECT_TRUE(gone.empty());
    gfx::EffectParams l = effect(kind, true);
    // Over ten times the 1 s duration: a burst that did not repeat would be long over.
    gfx::simulateEffect(l, 10.37, looped);
    EXPECT_FALSE(looped.empty());
  }
}

TEST(ParticleEffects, StunStarsCircleAboveTheEmitterForTheirDuration) {
  gfx::EffectParams p = effect("stars", false);
  p.count = 5;
  p.duration = 2;
  std::vector<gfx::Particle> a, b, after;
  gfx::simulateEffect(p, 0.5, a);
  gfx::simulateEffect(p, 1.0, b);
  gfx::simulateEffect(p, 2.1, after);
  ASSERT_EQ(a.size(), 5u);
  EXPECT_TRUE(after.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].shape, gfx::ParticleShape::Star);
    EXPECT_GT(a[i].position.y, p.origin.y);
    EXPECT_NEAR(std::hypot(a[i].position.x - p.origin.x, a[i].position.z - p.origin.z), 0.32, 1e-3);
    // The stars are compared by index, so star i has to keep its place in the output from one
    // moment to the next.
    EXPECT_GT(distance(a[i].position, b[i].position), 0.05f);  // they turn
  }
}

TEST(ParticleEffects, AnEffectIsTheSameEveryTimeForItsSeedAndTintedOnlyWhenAsked) {
  gfx::EffectParams p = effect("sparks", true);
  std::vector<gfx::Particle> a, b;
  gfx::simulateEffect(p, 0.73, a);
  gfx::simulateEffect(p, 0.73, b);
  ASSERT_EQ(a.size(), b.size());
  // Compared bit for bit, with no tolerance: the same seed and time must repeat the same
  // arithmetic.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].position.exactlyEquals(b[i].position));
  p.r = 0.1f;
  p.g = 0.9f;
  p.b = 0.2f;
  std::vector<gfx::Particle> tinted;
  gfx::simulateEffect(p, 0.73, tinted);
  ASSERT_FALSE(tinted.empty());
  EXPECT_FLOAT_EQ(tinted[0].g, 0.9f);
  EXPECT_FLOAT_EQ(a[0].r, 1.0f);  // white keeps the sparks' own yellow
}

// ---- text ---------------------------------------------------------------------

TEST(GlyphLayout, Utf8DecodingSurvivesBrokenBytes) {
  // ğ is the two bytes C4 9F: the low five bits of the first and the low six of the second join to
  // 0x11F.
  EXPECT_EQ(text::decodeUtf8("Ağ"), (std::vector<uint32_t>{'A', 0x11F}));
  EXPECT_EQ(text::decodeUtf8("\xC4"), (std::vector<uint32_t>{0xFFFD}));  // cut short
  EXPECT_EQ(text::decodeUtf8("a\xFFz"), (std::vector<uint32_t>{'a', 0xFFFD, 'z'}));
  // E2 opens a three-byte character that x cuts short. Each of the two stranded bytes becomes its
  // own replacement mark, and x survives. The letter after a \x escape must not be a hex digit, or
  // the compiler would read it as part of the escape.
  EXPECT_EQ(text::decodeUtf8("\xE2\x82x"), (std::vector<uint32_t>{0xFFFD, 0xFFFD, 'x'}));
}

TEST(GlyphLayout, DrawnTextIsAsWideAsTheLayoutMeasuredIt) {
  gfx::FontAtlas& f = gfx::FontAtlas::get();
  if (!f.loaded(false)) GTEST_SKIP() << "DejaVu Sans is not installed";
  for (std::string text : {"Round 3", "WAWAVA", "Şampiyon Kazandı!", "1234567890"}) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(text + (bold ? " bold" : ""));
      float w = uiTextWidth(text, 32, bold);
      // The UI lays out with one measure and the text code has its own. If they drifted apart,
      // centred or fitted text would be drawn off its place.
      EXPECT_NEAR(text::width(text, 32, bold), w, 0.01f * w);
      std::vector<gfx::GlyphQuad> quads;
      f.layoutLine(text, 32, bold, 100, 200, 1.0f, quads);
      ASSERT_FALSE(quads.empty());
      // Ink stays within the measured advance (give a pixel or two of overhang).
      EXPECT_GE(quads.front().x0, 100 - 3);
      EXPECT_LE(quads.back().x1, 100 + w + 3);
      for (auto& q : quads) {
        // y grows downwards, so a glyph's top edge has the smaller value; the baseline is at 200.
        EXPECT_LT(q.y0, 200);  // glyphs rise above the baseline
        EXPECT_GT(q.u1, q.u0);
        EXPECT_GT(q.v1, q.v0);
      }
    }
  }
  // On a high-density display the glyphs are rasterised at twice the
  // pixels but placed in the same window pixels.
  std::vector<gfx::GlyphQuad> one, two;
  f.layoutLine("Hi", 20, false, 0, 50, 1.0f, one);
  f.layoutLine("Hi", 20, false, 0, 50, 2.0f, two);
  ASSERT_EQ(one.size(), two.size());
  EXPECT_NEAR(one[0].x1 - one[0].x0, two[0].x1 - two[0].x0, 1.0f);
  // u measures the glyph's share of the atlas, which should about double at density 2. Asking for
  // 1.5 times leaves room for rounding to whole pixels.
  EXPECT_GT(two[0].u1 - two[0].u0, 1.5f * (one[0].u1 - one[0].u0));
}

// ---- cameras ------------------------------------------------------------------

TEST(MainCamera, IsTheMainCameraThatDrawsToTheWindow) {
  Engine::get().reset();
  registerRenderComponents();
  // Created first, so simply taking the first main camera would return this one and fail the first
  // check.
  auto* screenCam = Engine::get().createObject("ScreenCam").addComponent<Camera>();
  screenCam->renderTarget = "arenaScreen";  // main by default, but draws to a texture
  auto* rigCam = Engine::get().createObject("RigCam").addComponent<Camera>();
  auto* other = Engine::get().createObject("Other").addComponent<Camera>();
  other->isMain = false;
  Engine::get().activatePending();
  EXPECT_EQ(Camera::main(), rigCam);
  rigCam->setEnabled(false);
  EXPECT_EQ(Camera::main(), screenCam) << "with no other main camera, the one with a target";
  // The rig camera is still disabled and the third camera was never main. An enabled camera that
  // is not main is no substitute, so the answer is null.
  screenCam->isMain = false;
  EXPECT_EQ(Camera::main(), nullptr);
  Engine::get().reset();
}

// ---- advertising --------------------------------------------------------------

class AdServiceTest : public ::testing::Test {
 protected:
  std::ostringstream events;
  void SetUp() override {
    Engine::get().reset();
    events::setStream(&events);
  }
  void TearDown() override {
    // The stream belongs to this fixture, so the event log has to let go of it before the fixture
    // is destroyed.
    events::setStream(nullptr);
    // The chosen service outlasts a test, so the demo is put back for the tests that follow.
    AdService::select("demo");
    Engine::get().reset();
  }
  // Steps the engine in frames of 1/60 s. The 0.5 rounds to the nearest frame, as 1.9 * 60 may
  // fall just below 114 and lose a frame when cut to an integer.
  void advanceRealTime(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Engine::get().runFrame(1.0 / 60);
  }
  // Counts the event lines so far that are ads of exactly this kind; the closing quote keeps a
  // longer kind from matching. It reads a copy of the text, so it can be called again.
  int adLines(const std::string& kind) {
    std::istringstream in(events.str());
    std::string line;
    int n = 0;
    while (std::getline(in, line))
      if (line.find("\"ev\":\"ad\"") != std::string::npos &&
          line.find("\"kind\":\"" + kind + "\"") != std::string::npos)
        ++n;
    return n;
  }
};

TEST_F(AdServiceTest, EveryRequestIsAnEventWhicheverServiceRuns) {
  for (const char* kind : {"demo", "none"}) {
    SCOPED_TRACE(kind);
    // Clears the first service's lines, which would otherwise double the counts for the second.
    events.str("");
    AdService::select(kind);
    AdService& ads = AdService::get();
    EXPECT_STREQ(ads.name(), kind);
    ads.showBanner();
    ads.showInterstitial();
    // Asked for again with no frame in between, so the demo's first card is still up. The request
    // is logged all the same, hence two events.
    ads.showInterstitial();
    ads.hideBanner();
    EXPECT_EQ(adLines("showBanner"), 1);
    EXPECT_EQ(adLines("interstitial"), 2);
    EXPECT_EQ(adLines("hideBanner"), 1);
  }
  EXPECT_THROW(AdService::select("popups"), std::invalid_argument);
}

TEST_F(AdServiceTest, DemoCardClosesAfterTwoSecondsOrOnATapAndNoneShowsNothing) {
  AdService::select("demo");
  AdService& demo = AdService::get();
  demo.showBanner();
  demo.showInterstitial();
  UiDrawList shown;
  demo.drawOverlay(shown, 1280, 720);
  EXPECT_TRUE(demo.bannerShown());
  EXPECT_TRUE(demo.interstitialShown());
  EXPECT_FALSE(shown.cmds.empty());
  // 114 frames, just short of the card's two seconds; the 12 frames after the next check bring it
  // to 2.1 s.
  advanceRealTime(1.9);
  EXPECT_TRUE(demo.interstitialShown());
  advanceRealTime(0.2);
  EXPECT_FALSE(demo.interstitialShown());
  EXPECT_FALSE(demo.takeTap(640, 360)) << "a tap with no card goes to the game";

  demo.showInterstitial();
  // A tap in the corner closes the card too, and true means the tap was used up and does not reach
  // the game.
  EXPECT_TRUE(demo.takeTap(10, 10));
  EXPECT_FALSE(demo.interstitialShown());
  demo.hideBanner();
  UiDrawList cleared;
  // The overlay is empty only with both gone: the card by the tap, the banner by hideBanner.
  demo.drawOverlay(cleared, 1280, 720);
  EXPECT_TRUE(cleared.cmds.empty());

  AdService::select("none");
  AdService& none = AdService::get();
  none.showBanner();
  none.showInterstitial();
  UiDrawList nothing;
  none.drawOverlay(nothing, 1280, 720);
  EXPECT_TRUE(nothing.cmds.empty());
  // Even after an interstitial was asked for, this service must not swallow the player's taps.
  EXPECT_FALSE(none.takeTap(640, 360));
}

// ---- feedback effects ---------------------------------------------------------

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::get().reset();
    // The shake is kept outside the engine's objects, so it is cleared separately from the engine.
    resetCameraShake();
    registerServiceComponents();
  }
  void TearDown() override {
    // A test's handler may hold references to that test's local variables, so it is removed here
    // even when a failed ASSERT leaves the test early.
    setRumbleHandler({});
    resetCameraShake();
    Engine::get().reset();
  }
};

TEST_F(FeedbackTest, PlayingShakesTheCameraForItsDurationAndRumblesControllers) {
  SceneObject& o = Engine::get().createObject("Hit");
  auto* fx = o.addComponent<FeedbackEffects>();
  fx->shakeStrength = 0.1f;
  fx->shakeDuration = 0.5f;
  fx->vibrationStrength = 0.7f;
  fx->vibrationDuration = 0.25f;
  std::vector<std::pair<float, float>> rumbles;
  setRumbleHandler([&](const RumbleRequest& r) {
    rumbles.push_back({r.strength, r.seconds});
    return true;
  });
  EXPECT_EQ(currentCameraShake().offset.sqrMagnitude(), 0.0f);
  // Called by its name, as a string, rather than through play(); a false result would mean the
  // name is not known.
  ASSERT_TRUE(fx->call("PlayFeedbacks"));
  EXPECT_EQ(fx->playCount(), 1u);
  ASSERT_EQ(rumbles.size(), 1u);
  EXPECT_FLOAT_EQ(rumbles[0].first, 0.7f);
  EXPECT_FLOAT_EQ(rumbles[0].second, 0.25f);

  float biggest = 0;
  // A third of a second, inside the 0.5 s shake. The largest offset is kept, since a moving shake
  // may be close to zero on any single frame.
  for (int i = 0; i < 20; ++i) {
    Engine::get().runFrame(1.0 / 60);
    biggest = std::max(biggest, currentCameraShake().offset.magnitude());
  }
  EXPECT_GT(biggest, 0.01f);
  EXPECT_LT(biggest, 0.2f);
  // 50 frames in all, about 0.83 s. The offset must then be exactly zero, or the camera would stay
  // shifted after a hit.
  for (int i = 0; i < 30; ++i) Engine::get().runFrame(1.0 / 60);
  EXPECT_EQ(currentCameraShake().offset.sqrMagnitude(), 0.0f);

  // No controller (no handler): the set still plays.
  setRumbleHandler({});
  fx->play();
  EXPECT_EQ(fx->playCount(), 2u);
  // Still the one rumble from before: the removed handler was not called again.
  EXPECT_EQ(rumbles.size(), 1u);
}

}  // namespace
}  // namespace rr
