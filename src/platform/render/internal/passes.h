// The passes that draw a collected frame (scene_frame.h) with the renderer's
// GL objects: the sun's shadow map once a frame, then one view pass per
// camera (lit meshes, sky, see-through meshes, cartoon outlines, light beams,
// particles).
//
// Items that look alike (the same mesh, the same lighting program and spot
// lights, texture and face culling) are drawn as instances of one draw.
// The opaque ones go nearest first, so what lies behind them is not shaded
// at all; the sky fills only what no opaque mesh covers. The shadow map is
// drawn whole only when the sun's box changes; other frames clear and
// redraw just the texels where casters moved, came or went.
//
// A software renderer pays for every pixel a program shades, lit by a spot
// or not, so the lights cost only where they can show: a big box (a floor)
// is drawn in cells, and only the cells a spot reaches get the spot lights,
// only those a caster's shadow can fall on read the shadow map; a light's
// beam stops where a ground hides the rest of it from the view, and seen
// from outside only its near side is drawn, at twice the strength.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/components.h"
#include "platform/render/internal/gl_resources.h"
#include "platform/render/internal/mat4.h"
#include "platform/render/internal/scene_frame.h"

namespace rr::gfx {

// How far (in pixels of the picture, or texels of the shadow map) the
// outline of a coarser round mesh may stray from the full one. Well under a
// pixel in the window, where it does not move a pixel's colour visibly;
// half a pixel in a render target (shown smaller on a screen in the scene)
// and half a texel in the filtered shadow map.
constexpr float kWindowDetailError = 0.5f;
constexpr float kTargetDetailError = 0.5f;
constexpr float kShadowDetailError = 0.5f;

// What one camera sees, in GL's matrices.
struct View {
  Mat4 view, proj, viewProj;
  Vec3 pos, right, up, forward;
  int width = 0, height = 0;
  Color background;
  Color ground{0, 0, 0, 0};  // below the horizon, when its alpha is above 0
  // Round items are cut only as finely as this picture can show: a coarser
  // mesh is drawn where its outline strays at most `detailError` pixels from
  // the true one (pixelsPerUnit: pixels a world unit spans at unit depth;
  // edgeStretch: how much larger things grow towards the picture's corners).
  float pixelsPerUnit = 1;
  float edgeStretch = 1;
  float detailError = kWindowDetailError;
  float nearClip = 0.3f;
};

// The camera's view of a `w` × `h` picture; `shake` adds the camera shake
// of the feedback service (the window's camera only).
View makeView(const Camera& cam, int w, int h, bool shake);

// A texel rectangle of the shadow map, [x0, x1) × [y0, y1); empty when x1 <= x0.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The sun's shadow map of a frame, as the view passes read it, and what the
// map holds from the frames before.
struct ShadowMap {
  Mat4 lightVP;
  Mat4 texelVP;              // world to the map's texels (x, y) and the depth a receiver compares (z)
  float texelWorld = 0.02f;  // world size of a shadow-map texel
  int casters = 0;           // 0: the frame has no shadows

  bool valid = false;         // the map holds the casters of the last frame at lightVP
  uint64_t boxSignature = 0;  // of the sun's box it was drawn with
  struct Seen {
    MeshKey mesh;
    Mat4 model;
    TexelRect rect;  // where it lies in the map
  };
  std::unordered_map<uint64_t, Seen> lastPose;  // each caster's pose in the last frame
  // Per item of the frame: whether a caster's shadow can fall on some of it
  // (where none can, the map holds nothing but the far plane under it and
  // it is drawn without reading the map).
  std::vector<char> receives;
  std::vector<TexelRect> casterRects;  // where the casters are in the map, two texels spare
  std::vector<size_t> casterItems;     // the frame's items the map holds
};

// A big lit box (a ring's floor, an arena's ground) is drawn cut into cells
// of about kCellMetres, so that only the cells a spot light reaches pay for
// the spot lights and only those a shadow can fall on read the shadow map:
// one run of cells for each way of lighting them, drawn from the cells'
// index buffer.
constexpr float kCellMetres = 0.5f;
constexpr int kMaxCells = 24;  // along one side of the box
struct CellRun {
  MeshKey mesh;  // the box's CellBox
  uint32_t firstIndex = 0, count = 0;
  bool spotLit = false, shadowed = false;
};
// The big boxes of a view drawn in cells, and their runs.
struct CellDraws {
  std::vector<CellRun> runs;
  std::vector<uint32_t> indices;  // of every run, as the cells' index buffer holds them
  struct Split {
    size_t item;  // in the frame
    size_t firstRun, runs;
  };
  std::vector<Split> split;  // in no order; few
  const Split* find(size_t item) const {
    for (const Split& s : split)
      if (s.item == item) return &s;
    return nullptr;
  }
};

// Buffers the passes fill each frame.
struct PassScratch {
  std::vector<InstanceData> instances;
  std::vector<float> particles;
  std::vector<size_t> order;
  std::vector<TexelRect> rects;
  CellDraws cells;
  std::vector<size_t> itemOf;  // the item of each instance of the opaque groups
};

// A spot light's beam: the cone mesh (apex at the light, its length along
// z) as the frame draws it.
Mat4 beamModel(const SpotLight& s);
// A box a beam may end on: an opaque box standing upright, whose top hides
// what lies beneath it from an eye above it.
struct BeamGround {
  float height = 0;                // of its top
  Mat4 toLocal;                    // world to the box's own space (its top at y = 0.5)
  float marginX = 0, marginZ = 0;  // a centimetre in the box's own units
};
// The grounds of a frame, highest first.
void beamGrounds(const SceneFrame& frame, std::vector<BeamGround>& out);
// The beam's triangles in the cone's own space, kBeamVertexFloats a vertex
// (position; 0 and the share of the cone's length, as the cone mesh's
// texture coordinates hold it): every facet of the cone, but where a facet
// reaches under a ground and what of it lies beneath and in the view is
// hidden behind the ground's top (the eye's line to each corner of that
// part crosses the top), only its part above the ground. What is left out
// would have failed the depth test: the picture is the same for fewer
// pixels.
constexpr int kBeamVertexFloats = 5;
void beamTriangles(const Mat4& model, const View& v, const std::vector<BeamGround>& grounds, std::vector<float>& out);

void shadowPass(GlResources& gl, const SceneFrame& frame, ShadowMap& shadow, PassScratch& scratch);
// Draws the view into `fbo`.
void viewPass(GlResources& gl, const SceneFrame& frame, const ShadowMap& shadow, const View& v, GLuint fbo,
              PassScratch& scratch);

}  // namespace rr::gfx
