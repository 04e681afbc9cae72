#include "platform/render/internal/gl_resources.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/log/log.h"
#include "platform/render/internal/font.h"
#include "platform/render/internal/renderer.h"
#include "platform/render/internal/shaders.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rr::gfx {

namespace {

#ifdef __EMSCRIPTEN__
// A browser's canvas, asked for with no alpha (SDL's default), is RGB8, and
// WebGL resolves a multisampled picture only into the same format.
constexpr GLenum kMsaaColorFormat = GL_RGB8;

// Whether the browser draws WebGL in software (it tells, where it will, the
// renderer under its WebGL: SwiftShader, llvmpipe).
EM_JS(int, softwareWebGl, (), {
  try {
    var gl = GLctx;
    var info = gl && gl.getExtension("WEBGL_debug_renderer_info");
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)).toLowerCase() : "";
    var names = [ "swiftshader", "llvmpipe", "softpipe", "software" ];
    for (var i = 0; i < names.length; ++i)
      if (name.indexOf(names[i]) >= 0) return 1;
    return 0;
  } catch (e) {
    return 0;
  }
});
#else
constexpr GLenum kMsaaColorFormat = GL_RGBA8;
#endif

// Returns 0 on failure, with the compiler's log in error and the shader already deleted. On
// success the caller owns the shader.
GLuint compileStage(GLenum stage, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    GLsizei n = 0;
    glGetShaderInfoLog(s, sizeof buf, &n, buf);
    error = std::string(buf, static_cast<size_t>(n));
    // Line breaks become blanks so that the message stays on one line of the log.
    for (char& c : error)
      if (c == '\n') c = ' ';
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Programs built in this run, so the renderer knows when the shader compiler
// was used since it last let it go.
int gProgramsBuilt = 0;

// Returns false with the reason in error. After a compile failure prog.id is unchanged; after a
// link failure it holds the unlinked program, which its owner still has to delete.
bool buildProgram(Program& prog, bool es, const char* vs, const char* fs, const char* what, std::string& error,
                  const std::string& defines = "") {
  // Counted before compiling, because a build that fails has used the shader compiler as well.
  ++gProgramsBuilt;
  // GLSL wants the version line before everything else, so the defines go after this head and
  // before the shader's own text. ES has no default precision for floats in fragment shaders or
  // for shadow samplers, hence the extra lines.
  std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                          "precision highp sampler2DShadow;\n"
                        : "#version 330 core\n";
  head += defines;
  std::string err;
  GLuint v = compileStage(GL_VERTEX_SHADER, head + vs, err);
  if (!v) {
    error = std::string("the ") + what + " vertex shader does not compile: " + err;
    return false;
  }
  GLuint f = compileStage(GL_FRAGMENT_SHADER, head + fs, err);
  if (!f) {
    glDeleteShader(v);
    error = std::string("the ") + what + " fragment shader does not compile: " + err;
    return false;
  }
  prog.id = glCreateProgram();
  glAttachShader(prog.id, v);
  glAttachShader(prog.id, f);
  glLinkProgram(prog.id);
  // The shaders are still attached, so GL only marks them here and frees them together with the
  // program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(prog.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    GLsizei n = 0;
    glGetProgramInfoLog(prog.id, sizeof buf, &n, buf);
    error = std::string("the ") + what + " shaders do not link: " + std::string(buf, static_cast<size_t>(n));
    return false;
  }
  return true;
}

// Instance attributes: model matrix (4-7), normal matrix (8-10), colour (11).
void enableInstanceAttributes() {
  // A divisor of 1 moves these attributes on once per instance; without it they would change with
  // every vertex.
  for (GLuint a = 4; a <= 11; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
}

// Copies the mesh into GL buffers and records its layout in a vertex array. An instVbo of 0 makes
// a mesh without instance attributes, to be drawn on its own.
GpuMesh upload(const MeshData& m, GLuint instVbo) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // The index buffer binding is part of the vertex array's state, so it has to happen while that
  // array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, u)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, outline)));
  if (instVbo) {
    // An attribute pointer remembers the buffer bound at the time of the call. Binding the
    // instance buffer now affects attributes 4 to 11 only; 0 to 3 keep reading the mesh's own
    // vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instVbo);
    enableInstanceAttributes();
    GlResources::pointInstances(0);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

void destroyMesh(GpuMesh& g) {
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  glDeleteVertexArrays(1, &g.vao);
}

// Storage only; the content is undefined until something is drawn. The filter must be set because
// GL's default for shrinking expects mipmaps, and without them the texture would be incomplete.
void createColorTexture(GLuint& tex, int w, int h) {
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// GL ignores the name 0 when deleting textures, so a target with one colour texture needs no
// special case. The reset at the end lets this be called again on the same target.
void destroyTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  glDeleteTextures(2, t.color);
  t = Target{};
}

// Frees what the target held before, so it also serves to change the size. Only the first colour
// texture is attached here, even when there are two. On false the objects stay in t for
// destroyTarget, and in both cases framebuffer 0 is bound afterwards.
bool makeTarget(Target& t, int w, int h, bool doubleBuffered) {
  destroyTarget(t);
  t.w = w;
  t.h = h;
  createColorTexture(t.color[0], w, h);
  if (doubleBuffered) createColorTexture(t.color[1], w, h);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color[0], 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

GlResources::~GlResources() {
  for (auto& [k, m] : meshes_) destroyMesh(m);
  for (auto& [k, t] : targets) destroyTarget(t);
  destroyMsaa();
  GLuint bufs[] = {skyVbo, dynVbo, uiVbo, beamVbo};
  glDeleteBuffers(4, bufs);
  GLuint vaos[] = {skyVao, dynVao, uiVao, beamVao};
  glDeleteVertexArrays(4, vaos);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  GLuint texs[] = {shadowTex, atlasTex, whiteTex, screenOffTex};
  glDeleteTextures(4, texs);
  for (Program* p : {&shadowProgram, &outlineProgram, &particleProgram_, &beamProgram_, &skyProgram, &skyGroundProgram,
                     &uiProgram, &uiTexturedProgram_})
    if (p->id) glDeleteProgram(p->id);
  for (auto& [k, p] : meshPrograms_)
    if (p.id) glDeleteProgram(p.id);
  if (instVbo) glDeleteBuffers(1, &instVbo);
  if (cellIbo) glDeleteBuffers(1, &cellIbo);
}

// Makes the bound vertex array read its instances from number first on, so one buffer can hold
// several batches. The draw calls of GL 3.3 and ES 3.0 take no first instance, so the pointers are
// moved instead. The vertex array and the instance buffer must both be bound.
void GlResources::pointInstances(size_t first) {
  const GLsizei stride = sizeof(InstanceData);
  const char* base = reinterpret_cast<const char*>(first * sizeof(InstanceData));
  // An attribute holds four floats at most, so a matrix takes one location per column; column 2 of
  // the model matrix is location 6, 32 bytes after the matrix starts.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(InstanceData, model) + c * 4 * sizeof(float));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(InstanceData, normalMat) + c * 3 * sizeof(float));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(InstanceData, color));
}

// Returns the mesh shader for this combination and builds it on the first request. A failed build
// is logged and not reported to the caller, who gets the entry either way.
Program& GlResources::litProgram(int spots, bool shadows, bool textured) {
  spots = std::clamp(spots, 0, 8);
  // Two spots with shadows and no texture give 2 * 4 + 2 = 10. The shadow and texture flags fill
  // the two low bits, so no two combinations share a key.
  int key = spots * 4 + (shadows ? 2 : 0) + (textured ? 1 : 0);
  Program& p = meshPrograms_[key];
  if (!p.id) {
    std::string defines =
        "#define SPOTS " + std::to_string(spots) + "\n#define SHADOWS " + (shadows ? "1" : "0") + "\n";
    if (textured) defines += "#define TEXTURED 1\n";
    std::string error;
    if (!buildProgram(p, es_, shaders::kMeshVs, shaders::kMeshFs, "mesh", error, defines))
      log::error("the lit mesh shader (" + std::to_string(spots) + " spots) does not build: " + error);
  }
  return p;
}

Program& GlResources::unlitProgram() {
  // The largest lit key is 8 * 4 + 3 = 35, so 100 cannot collide with a lit variant in the same
  // map.
  Program& p = meshPrograms_[100];
  if (!p.id) {
    std::string defines = "#define SPOTS 0\n#define SHADOWS 0\n#define UNLIT 1\n#define TEXTURED 1\n";
    std::string error;
    if (!buildProgram(p, es_, shaders::kMeshVs, shaders::kMeshFs, "mesh", error, defines))
      log::error("the unlit mesh shader does not build: " + error);
  }
  return p;
}

namespace {
// A program built on first use. One that does not build (the GL built the
// others at the start) says so once and is not tried again, like a lit
// variant that does not build.
Program& onFirstUse(Program& p, bool es, const char* vs, const char* fs, const char* what,
                    const std::string& defines = "") {
  if (!p.id) {
    std::string error;
    if (!buildProgram(p, es, vs, fs, what, error, defines)) log::error(error);
    // After a compile failure the id is still 0. An empty program gives it a nonzero one, which is
    // what keeps the next call from building and logging again.
    if (!p.id) p.id = glCreateProgram();
  }
  return p;
}
}  // namespace

Program& GlResources::particles() {
  return onFirstUse(particleProgram_, es_, shaders::kParticleVs, shaders::kParticleFs, "particle");
}

Program& GlResources::beams() { return onFirstUse(beamProgram_, es_, shaders::kBeamVs, shaders::kBeamFs, "beam"); }

Program& GlResources::uiTextured() {
  return onFirstUse(uiTexturedProgram_, es_, shaders::kUiVs, shaders::kUiFs, "ui", "#define TEXTURED 1\n");
}

int programsBuilt() { return gProgramsBuilt; }

void GlResources::releaseCompiler() {
  // Nothing has been built since the last release, so repeated calls cost only this comparison.
  if (compilerReleasedAt_ == gProgramsBuilt) return;
  compilerReleasedAt_ = gProgramsBuilt;
  // The loader leaves this pointer null where the driver lacks the function, as a desktop GL 3.3
  // may. A later build is still allowed after a release; GL brings the compiler back by itself.
  if (!glReleaseShaderCompiler) return;
  glReleaseShaderCompiler();
#if defined(__GLIBC__)
  // What the compiler held lies among the game's own allocations: its pages
  // go back to the system only when asked.
  malloc_trim(0);
#endif
}

namespace {
// A vertex array over one buffer of floats the passes fill as they draw:
// the attributes ({location, floats}) packed one after another.
void streamedArray(GLuint& vao, GLuint& vbo, std::initializer_list<std::pair<GLuint, GLint>> attributes) {
  GLint floats = 0;
  for (const auto& a : attributes) floats += a.second;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = static_cast<GLsizei>(floats * sizeof(float));
  size_t offset = 0;
  for (const auto& [location, count] : attributes) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(count);
  }
}
}  // namespace

bool GlResources::init(std::string& error) {
  // The lit variant every scene with a sun uses is built now, so a shader
  // that does not compile on this GL is found at the start.
  Program& lit = litProgram(0, true, false);
  if (!lit.id) {
    error = "the mesh shader does not build on this GL";
    return false;
  }
  if (!buildProgram(shadowProgram, es_, shaders::kShadowVs, shaders::kShadowFs, "shadow", error) ||
      !buildProgram(outlineProgram, es_, shaders::kOutlineVs, shaders::kOutlineFs, "outline", error) ||
      !buildProgram(skyProgram, es_, shaders::kSkyVs, shaders::kSkyFs, "sky", error) ||
      !buildProgram(skyGroundProgram, es_, shaders::kSkyVs, shaders::kSkyFs, "sky", error, "#define GROUND 1\n") ||
      !buildProgram(uiProgram, es_, shaders::kUiVs, shaders::kUiFs, "ui", error))
    return false;
  litProgram(0, false, false);
  unlitProgram();
  particles();
  beams();
  uiTextured();
  releaseCompiler();  // before the scene's own memory grows around it

  glGenBuffers(1, &instVbo);
  glGenBuffers(1, &cellIbo);
  for (MeshKey::Shape s :
       {MeshKey::Shape::Box, MeshKey::Shape::Sphere, MeshKey::Shape::Cylinder, MeshKey::Shape::Plane})
    mesh({s});

  // Sky: one big triangle.
  const float sky[] = {-1, -1, 3, -1, -1, 3};
  glGenVertexArrays(1, &skyVao);
  glBindVertexArray(skyVao);
  glGenBuffers(1, &skyVbo);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  // Particles: position 3, uv 2, colour 4, extra 2.
  streamedArray(dynVao, dynVbo, {{0, 3}, {1, 2}, {2, 4}, {3, 2}});
  // Light beams: position 3, uv 2 (the beam pass's kBeamVertexFloats).
  streamedArray(beamVao, beamVbo, {{0, 3}, {2, 2}});

  // UI: position 2, uv 2, colour 4, local 2, shape 4.
  glGenVertexArrays(1, &uiVao);
  glBindVertexArray(uiVao);
  glGenBuffers(1, &uiVbo);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  {
    const GLsizei stride = 14 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
  }
  glBindVertexArray(0);

  // Shadow map.
  glGenTextures(1, &shadowTex);
  glBindTexture(GL_TEXTURE_2D, shadowTex);
  // 16-bit depth: the sun's box is tens of metres deep, so a step is well
  // under a millimetre, far finer than the comparison's bias (the map takes
  // half the memory of a 24-bit one).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Glyph atlas, and two 1×1 textures: white, and the dark glass of a screen
  // whose camera has not drawn yet.
  glGenTextures(1, &atlasTex);
  glBindTexture(GL_TEXTURE_2D, atlasTex);
  // The rows glyphs are in, from the first text on (ui_pass).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  auto solid = [](GLuint& t, const uint8_t rgba[4]) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  };
  const uint8_t white[4] = {255, 255, 255, 255}, glass[4] = {20, 24, 32, 255};
  solid(whiteTex, white);
  solid(screenOffTex, glass);
  glBindTexture(GL_TEXTURE_2D, 0);

  // Smooth edges on the cartoon outlines: 4 samples on a graphics card. A
  // software renderer (Mesa's llvmpipe) pays about 40 % more a frame for
  // them, so it goes without. RR_MSAA=N overrides (0 turns it off).
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                  renderer.find("swrast") != std::string::npos;
#ifdef __EMSCRIPTEN__
  // WebGL names no renderer ("WebKit WebGL"); the browser may still tell
  // the one underneath (Chromium's SwiftShader when there is no GPU).
  software = software || softwareWebGl();
#endif
  int want = software ? 0 : 4;
  if (const char* env = std::getenv("RR_MSAA")) want = std::atoi(env);
  msaaSamples_ = std::clamp(want, 0, static_cast<int>(maxSamples));
  if (msaaSamples_ == 1) msaaSamples_ = 0;
  return true;
}

GpuMesh& GlResources::mesh(MeshKey key) {
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  // Items are drawn instanced; the cone (light beams) is drawn on its own.
  GpuMesh g = upload(makeMesh(key), key.shape == MeshKey::Shape::Cone ? 0 : instVbo);
  if (key.shape == MeshKey::Shape::CellBox) {
    // Drawn a run of cells at a time, from the streamed cell indices.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, cellIbo);
    glBindVertexArray(0);
    glDeleteBuffers(1, &g.ibo);
    g.ibo = 0;
  }
  return meshes_.emplace(key, g).first->second;
}

// Never returns 0: an unknown name, or a target not drawn yet, gives the dark screen texture.
// Reading the front texture keeps a screen from sampling the picture being drawn, which GL leaves
// undefined.
GLuint GlResources::textureNamed(const std::string& name) {
  auto it = targets.find(name);
  if (it == targets.end() || !it->second.rendered) return screenOffTex;
  return it->second.color[it->second.front];  // a target is always sampled from its finished picture
}

// Sets the names and the size back to 0, so a second call does nothing and the next ensureMsaa
// builds anew.
void GlResources::destroyMsaa() {
  if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
  GLuint rbs[] = {msaaColor_, msaaDepth_};
  glDeleteRenderbuffers(2, rbs);
  msaaFbo = msaaColor_ = msaaDepth_ = 0;
  msaaW_ = msaaH_ = 0;
}

bool GlResources::ensureMsaa(int w, int h) {
  if (msaaSamples_ < 2) return false;
  if (msaaFbo && msaaW_ == w && msaaH_ == h) return true;
  destroyMsaa();
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, kMsaaColorFormat, w, h);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &msaaFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    log::warn("no multisampled framebuffer; drawing without smoothed edges");
    destroyMsaa();
    msaaSamples_ = 0;
    return false;
  }
  msaaW_ = w;
  msaaH_ = h;
  return true;
}

}  // namespace rr::gfx
