/*
 * Builds the unit shapes as vertex and index lists on the CPU, and derives bounds, cell lists and
 * detail levels from the same geometry. A MeshKey enters through makeMesh, which picks the
 * builder. Each builder sets the vertex normals first, adds triangles in whatever winding is
 * handy, and ends with orientTriangles, which needs those normals to settle the winding.
 * unitBounds and boxCells run the same builders, so their answers match the mesh of the same key;
 * each keeps its results in a static map of its own.
 */
#include "platform/render/internal/meshes.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace rr::gfx {

namespace {

// The corners must follow one another around the quad, in either direction, since the split runs
// along a–c. It adds exactly six indices, which the cells' firstIndex counts on.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Latitude/longitude sphere of radius 1 whose upper half is lifted by
// `halfLength` and lower half lowered by it (0 gives a plain sphere).
MeshData makeRoundShape(float halfLength, int rings, int segments) {
  MeshData m;
  // An even count puts a ring exactly on the equator (9 becomes 10), where a capsule is pulled
  // apart.
  if (rings % 2) ++rings;
  // With a straight middle the equator is doubled: one ring per half.
  int ringCount = halfLength > 0 ? rings + 2 : rings + 1;
  float totalV = halfLength * 2 + kPi;  // arc length pole to pole, for v
  for (int r = 0; r < ringCount; ++r) {
    int lat = r;
    float offset = 0;
    if (halfLength > 0) {
      if (r <= rings / 2) {
        offset = halfLength;
      } else {
        // With 16 rings, r = 8 and r = 9 both stand at latitude 8, one lifted and one lowered; the
        // quads between them are the straight wall.
        lat = r - 1;
        offset = -halfLength;
      }
    }
    float theta = kPi * static_cast<float>(lat) / static_cast<float>(rings);  // 0 at the top pole
    float y = std::cos(theta), s = std::sin(theta);
    // The lower half adds the whole straight middle. For halfLength 1 the two equator rings get v
    // of about 0.69 and 0.31, so the texture keeps its scale along the wall.
    float along = (halfLength - offset) + theta;  // distance from the top pole
    // The last column repeats the first one's position with u = 1 instead of 0; sharing it would
    // squeeze the whole texture backwards into the last segment.
    for (int k = 0; k <= segments; ++k) {
      float phi = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
      Vec3 n{s * std::sin(phi), y, s * std::cos(phi)};
      MeshVertex v;
      v.normal = n;
      v.position = n + Vec3{0, offset, 0};
      v.u = static_cast<float>(k) / static_cast<float>(segments);
      v.v = 1 - along / totalV;
      v.outline = n;
      m.vertices.push_back(v);
    }
  }
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r + 1 < ringCount; ++r)
    for (int k = 0; k < segments; ++k) {
      // In the rows at the poles one triangle of each quad shrinks to practically nothing, because
      // a whole ring meets in one point there.
      uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(k);
      addQuad(m, a, a + 1, a + 1 + row, a + row);
    }
  orientTriangles(m);
  return m;
}

}  // namespace

// Compares the geometric normal of each triangle with the sum of its vertex normals and swaps two
// corners when they oppose. Triangles keep their place in the list, so a BoxCell's firstIndex
// stays valid. One without area gives 0 and is left as it is.
void orientTriangles(MeshData& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    Vec3 face = cross(b.position - a.position, c.position - a.position);
    Vec3 n = a.normal + b.normal + c.normal;
    if (dot(face, n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
}

MeshData makeBox() {
  MeshData m;
  // Each face: outward normal and the "up" of someone looking at it, so a
  // texture reads the right way round from outside.
  const Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const Vec3 ups[6] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (int f = 0; f < 6; ++f) {
    Vec3 n = normals[f], up = ups[f];
    Vec3 viewDir = -n;                // the onlooker looks against the normal
    // For the face towards -z, up +y and viewDir +z give right = +x, so u grows along +x there; on
    // the +z face it grows along -x.
    Vec3 right = cross(up, viewDir);  // right of that onlooker on screen
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      MeshVertex v;
      v.position = n * 0.5f + right * (0.5f * c[0]) + up * (0.5f * c[1]);
      v.normal = n;
      v.u = (c[0] + 1) * 0.5f;
      v.v = (c[1] + 1) * 0.5f;
      // Depends on the position alone, so the three copies of a box corner move together and the
      // outline doesn't split at the edges.
      v.outline = v.position.normalized();
      m.vertices.push_back(v);
    }
    addQuad(m, base, base + 1, base + 2, base + 3);
  }
  orientTriangles(m);
  return m;
}

MeshData makeCellBox(const int cells[3], std::vector<BoxCell>* out) {
  MeshData m;
  if (out) out->clear();
  // Every coordinate along an axis comes from this table, ends exact.
  std::vector<float> at[3];
  int n[3];
  for (int a = 0; a < 3; ++a) {
    n[a] = std::max(1, cells[a]);
    // Four cells give -0.5, -0.25, 0, 0.25, 0.5. The last entry is written outright so that
    // rounding can't move it off the neighbouring face.
    for (int k = 0; k <= n[a]; ++k) at[a].push_back(k == n[a] ? 0.5f : -0.5f + static_cast<float>(k) / n[a]);
  }
  // The faces as the plain box has them (the same normals, "ups" and
  // texture directions).
  const Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  const Vec3 ups[6] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Expects a vector along one axis; a negative zero left by the negation or the cross product
  // still counts as zero.
  auto axisOf = [](Vec3 d) { return d.x != 0 ? 0 : (d.y != 0 ? 1 : 2); };
  for (int f = 0; f < 6; ++f) {
    const Vec3 nrm = normals[f], up = ups[f];
    const Vec3 right = cross(up, -nrm);
    const int na = axisOf(nrm), ra = axisOf(right), ua = axisOf(up);
    const bool rPos = right[ra] > 0, uPos = up[ua] > 0;
    const int cu = n[ra], cv = n[ua];
    const uint32_t base = static_cast<uint32_t>(m.vertices.size());
    for (int j = 0; j <= cv; ++j)
      for (int i = 0; i <= cu; ++i) {
        MeshVertex v;
        v.position[na] = nrm[na] > 0 ? 0.5f : -0.5f;
        // Where right or up points down its axis the table is read backwards, so u and v still
        // grow to the onlooker's right and up.
        v.position[ra] = at[ra][rPos ? i : cu - i];
        v.position[ua] = at[ua][uPos ? j : cv - j];
        v.normal = nrm;
        v.u = static_cast<float>(i) / cu;
        v.v = static_cast<float>(j) / cv;
        v.outline = v.position.normalized();
        m.vertices.push_back(v);
      }
    const uint32_t row = static_cast<uint32_t>(cu + 1);
    for (int j = 0; j < cv; ++j)
      for (int i = 0; i < cu; ++i) {
        const uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
        if (out) {
          BoxCell c;
          c.normal = nrm;
          // Vertex a need not be the lowest corner, as a face may run backwards along an axis, so
          // all four corners are compared.
          c.lo = c.hi = m.vertices[a].position;
          for (uint32_t corner : {a + 1, a + row, a + row + 1})
            for (int k = 0; k < 3; ++k) {
              c.lo[k] = std::min(c.lo[k], m.vertices[corner].position[k]);
              c.hi[k] = std::max(c.hi[k], m.vertices[corner].position[k]);
            }
          // Taken before the quad is added. With cells 2, 1, 3 the two z faces hold 2 cells each,
          // so the first cell of the +x face starts at index 24.
          c.firstIndex = static_cast<uint32_t>(m.indices.size());
          out->push_back(c);
        }
        addQuad(m, a, a + 1, a + 1 + row, a + row);
      }
  }
  orientTriangles(m);
  return m;
}

MeshData makeSphere(int rings, int segments) { return makeRoundShape(0, rings, segments); }

MeshData makeCapsule(float halfLength, int rings, int segments) {
  return makeRoundShape(halfLength > 0 ? halfLength : 0, rings, segments);
}

MeshData makeCylinder(int segments) {
  MeshData m;
  // Rim vertices are made separately for side and cap because their normals and texture
  // coordinates differ; the shared diagonal outline direction keeps the two together when pushed
  // out.
  auto ring = [&](float y, bool side, Vec3 capNormal) {
    for (int k = 0; k <= segments; ++k) {
      float phi = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
      Vec3 radial{std::sin(phi), 0, std::cos(phi)};
      MeshVertex v;
      v.position = radial + Vec3{0, y, 0};
      v.normal = side ? radial : capNormal;
      v.u = side ? static_cast<float>(k) / static_cast<float>(segments) : 0.5f + 0.5f * radial.x;
      v.v = side ? y + 0.5f : 0.5f + 0.5f * radial.z;
      v.outline = Vec3{radial.x, y * 2, radial.z}.normalized();
      m.vertices.push_back(v);
    }
  };
  uint32_t row = static_cast<uint32_t>(segments + 1);
  // Side.
  ring(-0.5f, true, {});
  ring(0.5f, true, {});
  // Uses bare indices, so the two side rings must be the first vertices in the mesh.
  for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) addQuad(m, k, k + 1, k + 1 + row, k + row);
  // Caps: a centre vertex and a ring each.
  for (float y : {-0.5f, 0.5f}) {
    Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
    uint32_t centre = static_cast<uint32_t>(m.vertices.size());
    MeshVertex c;
    c.position = {0, y, 0};
    c.normal = n;
    c.u = c.v = 0.5f;
    c.outline = n;
    m.vertices.push_back(c);
    uint32_t first = static_cast<uint32_t>(m.vertices.size());
    ring(y, false, n);
    for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k)
      m.indices.insert(m.indices.end(), {centre, first + k, first + k + 1});
  }
  orientTriangles(m);
  return m;
}

MeshData makePlane() {
  MeshData m;
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (auto& c : corners) {
    MeshVertex v;
    v.position = {c[0], 0, c[1]};
    v.normal = {0, 1, 0};
    v.u = c[0] + 0.5f;
    v.v = c[1] + 0.5f;
    v.outline = {0, 1, 0};
    m.vertices.push_back(v);
  }
  // This order faces -y as written; orientTriangles turns it to match the +y normals.
  addQuad(m, 0, 1, 2, 3);
  orientTriangles(m);
  return m;
}

MeshData makeCone(int segments) {
  MeshData m;
  for (int k = 0; k <= segments; ++k) {
    float phi = 2 * kPi * static_cast<float>(k) / static_cast<float>(segments);
    Vec3 radial{std::sin(phi), std::cos(phi), 0};
    // Perpendicular to the slant: (radial + z) · (radial - z) = 1 - 1 = 0.
    Vec3 n = (radial - Vec3{0, 0, 1}).normalized();  // slant normal of a 45° cone, good enough
    // The apex is repeated for every segment, as each copy carries its own normal and u. No disc
    // closes the base.
    MeshVertex apex, rim;
    apex.position = {0, 0, 0};
    apex.normal = n;
    apex.u = static_cast<float>(k) / static_cast<float>(segments);
    apex.v = 0;
    rim.position = radial + Vec3{0, 0, 1};
    rim.normal = n;
    rim.u = apex.u;
    rim.v = 1;
    apex.outline = rim.outline = n;
    m.vertices.push_back(apex);
    m.vertices.push_back(rim);
  }
  for (uint32_t k = 0; k < static_cast<uint32_t>(segments); ++k) {
    // Vertices alternate apex, rim: a is this apex, a + 1 its rim point and a + 3 the next rim
    // point.
    uint32_t a = 2 * k;
    m.indices.insert(m.indices.end(), {a, a + 1, a + 3});
  }
  orientTriangles(m);
  return m;
}

// The error is 1 - cos(a) cos(b), a and b half the angles between segments
// (round a full circle) and between rings (round half of one): how far the
// middle of a face, the farthest point from the curve, lies inside it.
const RoundDetail kRoundDetail[kDetailLevels] = {
    {16, 24, 0.01334f}, {12, 16, 0.02762f}, {8, 12, 0.05264f}, {6, 8, 0.1076f}};

// Stopping at the first level that fails works because the table's errors rise with the level.
// With maxError 0.6, radius 20 gives level 1 (0.55 fits, 1.05 does not) and radius 5 gives level 3
// (0.54).
int detailFor(float radius, float maxError) {
  int level = 0;
  while (level + 1 < kDetailLevels && radius * kRoundDetail[level + 1].chordError <= maxError) ++level;
  return level;
}

MeshData makeMesh(MeshKey key) {
  // A detail beyond the table falls back to the coarsest level.
  const RoundDetail& d = kRoundDetail[std::min<int>(key.detail, kDetailLevels - 1)];
  switch (key.shape) {
    case MeshKey::Shape::Box: return makeBox();
    case MeshKey::Shape::Sphere: return makeSphere(d.rings, d.segments);
    case MeshKey::Shape::Cylinder: return makeCylinder(d.segments);
    case MeshKey::Shape::Plane: return makePlane();
    case MeshKey::Shape::Cone: return makeCone();
    // Steps count the half length: 25 steps give 0.5, a straight middle 1 long in all.
    case MeshKey::Shape::Capsule: return makeCapsule(static_cast<float>(key.capsuleSteps) / 50.0f, d.rings, d.segments);
    case MeshKey::Shape::CellBox: {
      const int cells[3] = {key.cells[0], key.cells[1], key.cells[2]};
      return makeCellBox(cells);
    }
  }
  return {};
}

void unitBounds(const MeshKey& key, Vec3& lo, Vec3& hi) {
  struct Bounds {
    Vec3 lo, hi;
  };
  static std::map<MeshKey, Bounds> cache;
  auto it = cache.find(key);
  if (it == cache.end()) {
    Bounds b;
    meshBounds(makeMesh(key), b.lo, b.hi);
    it = cache.emplace(key, b).first;
  }
  lo = it->second.lo;
  hi = it->second.hi;
}

// The reference stays good while other keys are added, since a std::map does not move its elements
// and nothing here erases them.
const std::vector<BoxCell>& boxCells(const MeshKey& key) {
  static std::map<MeshKey, std::vector<BoxCell>> cache;
  auto it = cache.find(key);
  if (it == cache.end()) {
    std::vector<BoxCell> cells;
    if (key.shape == MeshKey::Shape::CellBox) {
      const int n[3] = {key.cells[0], key.cells[1], key.cells[2]};
      makeCellBox(n, &cells);
    }
    it = cache.emplace(key, std::move(cells)).first;
  }
  return it->second;
}

// Starts from a real vertex, not from the origin, so a mesh lying off the origin isn't stretched
// to include it. Without vertices both ends are a default Vec3.
void meshBounds(const MeshData& m, Vec3& lo, Vec3& hi) {
  lo = hi = m.vertices.empty() ? Vec3{} : m.vertices[0].position;
  for (const MeshVertex& v : m.vertices)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], v.position[i]);
      hi[i] = std::max(hi[i], v.position[i]);
    }
}

}  // namespace rr::gfx
