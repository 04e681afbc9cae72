// Triangle meshes of the primitive shapes a MeshRenderer draws, built on the
// CPU once and uploaded by the renderer. Pure data, no GL.
//
// Every mesh is a unit shape around the origin: box ±0.5, sphere radius 1,
// cylinder radius 1 and height 1 along y, plane 1 × 1 at y = 0 facing +y,
// cone from the apex at the origin to a base of radius 1 at z = 1. A capsule
// of radius 1 has a straight middle of ±halfLength along y.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vec.h"

namespace rr::gfx {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  float u = 0, v = 0;
  Vec3 outline;  // smooth direction the cartoon outline is pushed along
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside (right-handed)
};

MeshData makeBox();
MeshData makeSphere(int rings = 16, int segments = 24);
MeshData makeCapsule(float halfLength, int rings = 16, int segments = 24);
MeshData makeCylinder(int segments = 24);
MeshData makePlane();
MeshData makeCone(int segments = 24);

// One cell of a box whose faces are cut into cells: the face it lies on
// (its outward normal), its corners in the unit box (a flat box: lo and hi
// differ on the face's two axes only) and where its two triangles stand in
// the index list (six indices from `firstIndex`).
struct BoxCell {
  Vec3 normal;
  Vec3 lo, hi;
  uint32_t firstIndex = 0;
};
// The unit box with each face cut into a grid: `cells[a]` cells along box
// axis a (x, y, z), the same on every face that runs along that axis. The
// cells' vertices are shared, and every coordinate along an axis is taken
// from one table, so neighbouring cells and faces meet without a crack and
// the box's outline is the plain box's. The cells are listed in `out` in
// the order of their indices.
MeshData makeCellBox(const int cells[3], std::vector<BoxCell>* out = nullptr);

// Which unit mesh a draw uses: one of the shapes above, a capsule by the
// length of its straight middle in steps of 2 % of its radius (so capsules
// of nearly the same proportions share a mesh), and how finely a round
// shape (sphere, capsule, cylinder) is cut: detail 0 is the full mesh, each
// level above it has fewer rings and segments (see kRoundDetail).
// A CellBox is a box cut into cells (makeCellBox), `cells` along x, y, z.
struct MeshKey {
  enum class Shape : uint8_t { Box, Sphere, Cylinder, Plane, Cone, Capsule, CellBox };
  Shape shape = Shape::Box;
  int capsuleSteps = 0;
  uint8_t detail = 0;
  uint8_t cells[3] = {1, 1, 1};
  bool operator==(const MeshKey&) const = default;
  bool operator<(const MeshKey& o) const {
    if (shape != o.shape) return shape < o.shape;
    if (capsuleSteps != o.capsuleSteps) return capsuleSteps < o.capsuleSteps;
    if (detail != o.detail) return detail < o.detail;
    for (int a = 0; a < 3; ++a)
      if (cells[a] != o.cells[a]) return cells[a] < o.cells[a];
    return false;
  }
  bool round() const { return shape == Shape::Sphere || shape == Shape::Capsule || shape == Shape::Cylinder; }
};

// The rings and segments of a round shape at each detail level, and how far
// (as a share of the radius) its flat faces stray inside the true surface
// at most: what a coarser level may change of an outline.
struct RoundDetail {
  int rings, segments;
  float chordError;
};
inline constexpr int kDetailLevels = 4;
extern const RoundDetail kRoundDetail[kDetailLevels];

// The coarsest detail level whose faces stray at most `maxError` from the
// true surface of a round shape `radius` across (both in the same unit, e.g.
// pixels of a view); 0 when even the next level would stray further.
int detailFor(float radius, float maxError);

MeshData makeMesh(MeshKey key);
// The cells of a CellBox key, in the order of its mesh's indices (kept
// after the first call; empty for any other shape).
const std::vector<BoxCell>& boxCells(const MeshKey& key);
// Local bounds of a mesh's vertices.
void meshBounds(const MeshData& mesh, Vec3& lo, Vec3& hi);
// Local bounds of a unit mesh, from the vertices the GL side uploads (kept
// after the first call).
void unitBounds(const MeshKey& key, Vec3& lo, Vec3& hi);

// Puts every triangle's winding in the convention above, judged by its
// vertex normals (used by the builders; exposed for tests).
void orientTriangles(MeshData& mesh);

}  // namespace rr::gfx
