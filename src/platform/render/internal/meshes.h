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

// Puts every triangle's winding in the convention above, judged by its
// vertex normals (used by the builders; exposed for tests).
void orientTriangles(MeshData& mesh);

}  // namespace rr::gfx
