// The renderer's GL objects: shader programs, the unit meshes on the GPU,
// vertex buffers for the streamed particles and UI, the shadow map, the glyph
// atlas texture, the multisampled target of the window's view and the
// render targets of in-scene screens. Made once a GL context
// is current, freed with it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/math/vec.h"
#include "platform/render/internal/gl.h"
#include "platform/render/internal/meshes.h"

namespace rr::gfx {

constexpr int kShadowSize = 1024;

// One drawn instance of a mesh, as the instanced shaders read it (attributes
// 4-11): model matrix, the matrix of its normals, colour.
struct InstanceData {
  float model[16];
  float normalMat[9];
  float color[4];
};

struct Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locs;
  GLint loc(const char* name) {
    auto it = locs.find(name);
    if (it != locs.end()) return it->second;
    GLint l = glGetUniformLocation(id, name);
    locs.emplace(name, l);
    return l;
  }
};

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

// A colour texture with a depth buffer to draw into; double-buffered for a
// camera whose own picture may be on screen while it draws the next one.
struct Target {
  GLuint fbo = 0, depth = 0;
  GLuint color[2] = {0, 0};
  int front = 0;  // the texture that holds the last finished picture
  int w = 0, h = 0;
  bool rendered = false;
  uint64_t drawnAt = 0;  // the renderer's frame that drew the front picture
};
bool makeTarget(Target& t, int w, int h, bool doubleBuffered);
void destroyTarget(Target& t);

class GlResources {
 public:
  explicit GlResources(bool es) : es_(es) {}
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;
  // False, with a one-line reason, when the context cannot run the shaders.
  bool init(std::string& error);
  // Lets the GL free its shader compiler (the GLSL front end's built-in
  // function library alone is some 3 MB on Mesa) when a program was built
  // since the last call; a program built later brings it back. The renderer
  // calls it at the end of each frame.
  void releaseCompiler();

  // The unit mesh on the GPU (uploaded on first use).
  GpuMesh& mesh(MeshKey key);
  // The lit mesh program for `spots` spot lights (0..8), with or without the
  // shadow map and a texture; the unlit one, which always reads a texture
  // (white for an untextured item: one program fewer to build and keep, for
  // the few pixels unlit items cover). Built on first use; init() builds the
  // ones without spots and texture, the unlit one and the effects' programs
  // below, so that a fight's first hit or its lights coming on never waits
  // for the shader compiler (and the compiler, let go after the start, is
  // seldom needed again).
  Program& litProgram(int spots, bool shadows, bool textured);
  Program& unlitProgram();
  // The programs of particles, light beams and the UI's text and pictures
  // (uiProgram draws its plain rectangles).
  Program& particles();
  Program& beams();
  Program& uiTextured();
  // Points the instance attributes of the bound mesh at instance `first` of
  // the instance buffer (bound to GL_ARRAY_BUFFER by the caller).
  static void pointInstances(size_t first);
  // The last finished picture of a named render target; the dark glass of a
  // screen whose camera has not drawn yet.
  GLuint textureNamed(const std::string& name);
  // The multisampled framebuffer for a view of this size; false when the
  // window's view is drawn without one.
  bool ensureMsaa(int w, int h);

  // The sky: the gradient alone, and with a ground below the horizon.
  Program shadowProgram, outlineProgram, skyProgram, skyGroundProgram, uiProgram;
  GLuint instVbo = 0;  // the instances of the draws, streamed each pass
  GLuint cellIbo = 0;  // the indices of big boxes' cells, streamed each view pass (every CellBox draws from it)
  int drawCalls = 0;   // draws issued, counted by the passes
  GLuint skyVao = 0, skyVbo = 0;
  GLuint dynVao = 0, dynVbo = 0;    // particles
  GLuint beamVao = 0, beamVbo = 0;  // light beams, streamed a beam at a time
  GLuint uiVao = 0, uiVbo = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  GLuint atlasTex = 0;
  int atlasRows = 0;  // rows of the glyph atlas the texture holds (the top ones)
  GLuint whiteTex = 0, screenOffTex = 0;
  GLuint msaaFbo = 0;
  std::map<std::string, Target> targets;

 private:
  void destroyMsaa();

  bool es_;
  std::map<MeshKey, GpuMesh> meshes_;
  std::map<int, Program> meshPrograms_;  // by variant number
  Program particleProgram_, beamProgram_, uiTexturedProgram_;
  GLuint msaaColor_ = 0, msaaDepth_ = 0;
  int msaaSamples_ = 0, msaaW_ = 0, msaaH_ = 0;
  int compilerReleasedAt_ = 0;  // programs built when the compiler was last let go
};

}  // namespace rr::gfx
