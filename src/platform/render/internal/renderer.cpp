#include "platform/render/internal/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/log/log.h"
#include "platform/render/components.h"
#include "platform/render/internal/font.h"
#include "platform/render/internal/gl.h"
#include "platform/render/internal/mat4.h"
#include "platform/render/internal/meshes.h"
#include "platform/render/internal/particles.h"
#include "platform/render/internal/shaders.h"
#include "platform/services/feedback.h"

namespace rr::gfx {

namespace {

constexpr int kShadowSize = 2048;
constexpr int kMaxSpots = 8;

// ---------------------------------------------------------------- GL helpers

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
    for (char& c : error)
      if (c == '\n') c = ' ';
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool buildProgram(Program& prog, bool es, const char* vs, const char* fs, const char* what, std::string& error) {
  std::string head = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                          "precision highp sampler2DShadow;\n"
                        : "#version 330 core\n";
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

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
  Vec3 lo, hi;  // local bounds
};

GpuMesh upload(const MeshData& m) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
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
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  g.lo = g.hi = m.vertices.empty() ? Vec3{} : m.vertices[0].position;
  for (const MeshVertex& v : m.vertices)
    for (int i = 0; i < 3; ++i) {
      g.lo[i] = std::min(g.lo[i], v.position[i]);
      g.hi[i] = std::max(g.hi[i], v.position[i]);
    }
  return g;
}

void destroyMesh(GpuMesh& g) {
  glDeleteBuffers(1, &g.vbo);
  glDeleteBuffers(1, &g.ibo);
  glDeleteVertexArrays(1, &g.vao);
}

// Upper 3×3 of the inverse transpose (the cofactors; the shader normalises).
void normalMatrix(const Mat4& m, float out[9]) {
  float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  float s = det < 0 ? -1.0f : 1.0f;
  // Column-major: out[col * 3 + row] = cofactor(row, col).
  out[0] = s * (e * i - f * h);
  out[3] = s * -(d * i - f * g);
  out[6] = s * (d * h - e * g);
  out[1] = s * -(b * i - c * h);
  out[4] = s * (a * i - c * g);
  out[7] = s * -(a * h - b * g);
  out[2] = s * (b * f - c * e);
  out[5] = s * -(a * f - c * d);
  out[8] = s * (a * e - b * d);
}

struct Target {
  GLuint fbo = 0, depth = 0;
  GLuint color[2] = {0, 0};
  int front = 0;  // the texture that holds the last finished picture
  int w = 0, h = 0;
  bool rendered = false;
};

void createColorTexture(GLuint& tex, int w, int h) {
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void destroyTarget(Target& t) {
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  glDeleteTextures(2, t.color);
  t = Target{};
}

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

// ---------------------------------------------------------------- the scene

struct DrawItem {
  GpuMesh* mesh = nullptr;
  Mat4 model;
  float normalMat[9];
  Color color;
  bool unlit = false, shadows = true, outline = true;
  const std::string* texture = nullptr;
  Vec3 lo, hi;  // world bounds
};

struct SpotLight {
  Vec3 pos, dir, color;
  float cosOuter = 0, cosInner = 0, range = 10;
  float angleDeg = 40;
  bool beam = false;
};

struct Sun {
  Vec3 dir{0.35f, -0.85f, 0.4f};
  Quat rot;
  Vec3 color{0.8f, 0.78f, 0.72f};
  bool shadows = false;
};

struct View {
  Mat4 view, proj, viewProj;
  Vec3 pos, right, up, forward;
  int width = 0, height = 0;
  Color background;
  const std::string* self = nullptr;  // the target being drawn (sampled from its last picture)
  float pixelScale = 1;
};

Quat axisRotation(int direction) {
  if (direction == 0) return Quat::angleAxis(-90, Vec3::forward());
  if (direction == 2) return Quat::angleAxis(90, Vec3::right());
  return Quat::identity();
}

Vec3 colorVec(const Color& c, float k = 1) { return {c.r * k, c.g * k, c.b * k}; }

class GlRenderer final : public Renderer {
 public:
  explicit GlRenderer(bool es) : es_(es) {}
  ~GlRenderer() override;
  bool init(std::string& error);

  void renderFrame(const FrameSize& size, const UiDrawList& ui) override;
  void present(int w, int h) override;
  bool readFrame(Image& out) override;
  const RenderStats& stats() const override { return stats_; }

 private:
  GpuMesh* meshFor(const MeshRenderer& mr, Mat4& local);
  void collectScene();
  void shadowPass();
  void drawView(const View& v, GLuint fbo);
  void drawParticles(const View& v);
  void drawBeams(const View& v);
  void drawUi(const FrameSize& size, const UiDrawList& ui);
  GLuint textureNamed(const std::string& name, const std::string* self);
  View makeView(const Camera& cam, int w, int h, bool shake);
  bool ensureMsaa(int w, int h);
  void destroyMsaa();

  bool es_;
  Program mesh_, shadow_, outline_, particle_, beam_, sky_, ui_;
  std::map<std::string, GpuMesh> meshes_;
  GpuMesh box_, sphere_, cylinder_, plane_, cone_;
  GLuint skyVao_ = 0, skyVbo_ = 0;
  GLuint dynVao_ = 0, dynVbo_ = 0;  // particles
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  GLuint atlasTex_ = 0;
  uint64_t atlasGeneration_ = ~0ull;
  GLuint whiteTex_ = 0, screenOffTex_ = 0;
  Target frame_;
  // The window camera's view is drawn multisampled and resolved into frame_.
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  int msaaSamples_ = 0, msaaW_ = 0, msaaH_ = 0;
  std::map<std::string, Target> targets_;
  bool haveFrame_ = false;

  std::vector<DrawItem> items_;
  std::vector<SpotLight> spots_;
  Sun sun_;
  Mat4 lightVP_;
  float shadowTexelWorld_ = 0.02f;
  RenderStats stats_;
  std::vector<Particle> particles_;
  std::vector<float> scratch_;
};

GlRenderer::~GlRenderer() {
  for (auto& [k, m] : meshes_) destroyMesh(m);
  for (GpuMesh* m : {&box_, &sphere_, &cylinder_, &plane_, &cone_}) destroyMesh(*m);
  for (auto& [k, t] : targets_) destroyTarget(t);
  destroyTarget(frame_);
  destroyMsaa();
  GLuint bufs[] = {skyVbo_, dynVbo_, uiVbo_};
  glDeleteBuffers(3, bufs);
  GLuint vaos[] = {skyVao_, dynVao_, uiVao_};
  glDeleteVertexArrays(3, vaos);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  GLuint texs[] = {shadowTex_, atlasTex_, whiteTex_, screenOffTex_};
  glDeleteTextures(4, texs);
  for (Program* p : {&mesh_, &shadow_, &outline_, &particle_, &beam_, &sky_, &ui_})
    if (p->id) glDeleteProgram(p->id);
}

bool GlRenderer::init(std::string& error) {
  if (!buildProgram(mesh_, es_, shaders::kMeshVs, shaders::kMeshFs, "mesh", error) ||
      !buildProgram(shadow_, es_, shaders::kShadowVs, shaders::kShadowFs, "shadow", error) ||
      !buildProgram(outline_, es_, shaders::kOutlineVs, shaders::kOutlineFs, "outline", error) ||
      !buildProgram(particle_, es_, shaders::kParticleVs, shaders::kParticleFs, "particle", error) ||
      !buildProgram(beam_, es_, shaders::kBeamVs, shaders::kBeamFs, "beam", error) ||
      !buildProgram(sky_, es_, shaders::kSkyVs, shaders::kSkyFs, "sky", error) ||
      !buildProgram(ui_, es_, shaders::kUiVs, shaders::kUiFs, "ui", error))
    return false;

  box_ = upload(makeBox());
  sphere_ = upload(makeSphere());
  cylinder_ = upload(makeCylinder());
  plane_ = upload(makePlane());
  cone_ = upload(makeCone());

  // Sky: one big triangle.
  const float sky[] = {-1, -1, 3, -1, -1, 3};
  glGenVertexArrays(1, &skyVao_);
  glBindVertexArray(skyVao_);
  glGenBuffers(1, &skyVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  // Particles: position 3, uv 2, colour 4, extra 2.
  glGenVertexArrays(1, &dynVao_);
  glBindVertexArray(dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  {
    const GLsizei stride = 11 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(9 * sizeof(float)));
  }

  // UI: position 2, uv 2, colour 4, local 2, shape 4.
  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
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
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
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
  glGenTextures(1, &atlasTex_);
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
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
  solid(whiteTex_, white);
  solid(screenOffTex_, glass);
  glBindTexture(GL_TEXTURE_2D, 0);

  // Smooth edges on the cartoon outlines: 4 samples on a graphics card. A
  // software renderer (Mesa's llvmpipe) pays about 40 % more a frame for
  // them, so it goes without. RR_MSAA=N overrides (0 turns it off).
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                  renderer.find("swrast") != std::string::npos;
  int want = software ? 0 : 4;
  if (const char* env = std::getenv("RR_MSAA")) want = std::atoi(env);
  msaaSamples_ = std::clamp(want, 0, static_cast<int>(maxSamples));
  if (msaaSamples_ == 1) msaaSamples_ = 0;
  return true;
}

void GlRenderer::destroyMsaa() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  GLuint rbs[] = {msaaColor_, msaaDepth_};
  glDeleteRenderbuffers(2, rbs);
  msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
  msaaW_ = msaaH_ = 0;
}

bool GlRenderer::ensureMsaa(int w, int h) {
  if (msaaSamples_ < 2) return false;
  if (msaaFbo_ && msaaW_ == w && msaaH_ == h) return true;
  destroyMsaa();
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, msaaSamples_, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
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

GpuMesh* GlRenderer::meshFor(const MeshRenderer& mr, Mat4& local) {
  const std::string& s = mr.shape;
  Mat4 c = Mat4::translation(mr.center);
  if (s == "box") {
    local = c * Mat4::scaling(mr.size);
    return &box_;
  }
  if (s == "sphere") {
    local = c * Mat4::scaling(Vec3::one() * mr.radius);
    return &sphere_;
  }
  if (s == "cylinder") {
    local = c * Mat4::rotation(axisRotation(mr.direction)) * Mat4::scaling({mr.radius, mr.height, mr.radius});
    return &cylinder_;
  }
  if (s == "plane") {
    local = c * Mat4::scaling({mr.size.x, 1, mr.size.z});
    return &plane_;
  }
  if (s == "capsule") {
    float r = std::max(mr.radius, 1e-4f);
    float half = std::max(0.0f, mr.height * 0.5f - r) / r;
    int key = static_cast<int>(std::lround(half * 50));  // 2 % steps of the radius
    std::string name = "capsule:" + std::to_string(key);
    auto it = meshes_.find(name);
    if (it == meshes_.end()) it = meshes_.emplace(name, upload(makeCapsule(static_cast<float>(key) / 50.0f))).first;
    local = c * Mat4::rotation(axisRotation(mr.direction)) * Mat4::scaling(Vec3::one() * r);
    return &it->second;
  }
  return nullptr;
}

void GlRenderer::collectScene() {
  Engine& e = Engine::get();
  items_.clear();
  spots_.clear();
  for (MeshRenderer* mr : e.findComponents<MeshRenderer>()) {
    if (!mr->enabled()) continue;
    Mat4 local;
    GpuMesh* mesh = meshFor(*mr, local);
    if (!mesh) continue;
    Transform& t = mr->transform();
    DrawItem it;
    it.mesh = mesh;
    it.model = Mat4::trs(t.position(), t.rotation(), t.lossyScale()) * local;
    normalMatrix(it.model, it.normalMat);
    it.color = mr->color;
    it.unlit = mr->unlit;
    it.shadows = mr->castShadows;
    it.outline = mr->shape != "plane" && !mr->unlit && mr->color.a >= 0.99f;
    it.texture = mr->texture.empty() ? nullptr : &mr->texture;
    it.lo = Vec3{1e30f, 1e30f, 1e30f};
    it.hi = -it.lo;
    for (int k = 0; k < 8; ++k) {
      Vec3 corner{k & 1 ? mesh->hi.x : mesh->lo.x, k & 2 ? mesh->hi.y : mesh->lo.y, k & 4 ? mesh->hi.z : mesh->lo.z};
      Vec3 w = it.model.point(corner);
      for (int a = 0; a < 3; ++a) {
        it.lo[a] = std::min(it.lo[a], w[a]);
        it.hi[a] = std::max(it.hi[a], w[a]);
      }
    }
    items_.push_back(it);
  }
  // Opaque first, see-through last (back to front is not needed for the
  // few glassy things a ring has).
  std::stable_sort(items_.begin(), items_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.color.a >= 0.99f && b.color.a < 0.99f; });

  sun_ = Sun{};
  sun_.dir = sun_.dir.normalized();
  sun_.rot = Quat::lookRotation(sun_.dir, std::abs(sun_.dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
  bool haveSun = false;
  for (Light* l : e.findComponents<Light>()) {
    if (!l->enabled()) continue;
    Transform& t = l->transform();
    if (l->kind == "directional") {
      if (haveSun && (sun_.shadows || !l->shadows)) continue;
      haveSun = true;
      sun_.rot = t.rotation();
      sun_.dir = t.forward().normalized();
      sun_.color = colorVec(l->color, l->intensity);
      sun_.shadows = l->shadows;
    } else if ((l->kind == "spot" || l->kind == "point") && static_cast<int>(spots_.size()) < kMaxSpots) {
      SpotLight s;
      s.pos = t.position();
      s.dir = t.forward().normalized();
      s.color = colorVec(l->color, l->intensity);
      s.range = std::max(l->range, 0.01f);
      if (l->kind == "spot") {
        float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDeg2Rad;
        s.cosOuter = std::cos(half);
        s.cosInner = std::cos(half * 0.8f);
        s.angleDeg = l->spotAngle;
        s.beam = true;
      } else {
        s.cosOuter = -2;
        s.cosInner = -1.5f;
      }
      spots_.push_back(s);
    }
  }
  if (!haveSun) sun_.shadows = true;  // a scene without lights still gets a sun and its shadows
  stats_.meshes = static_cast<int>(items_.size());
}

void GlRenderer::shadowPass() {
  stats_.shadowCasters = 0;
  if (!sun_.shadows || items_.empty()) return;
  // Fit the sun's box around what casts or receives shadows, leaving out
  // huge things (arena floors) that would blur the map.
  Vec3 lo{1e30f, 1e30f, 1e30f}, hi = -lo;
  bool any = false;
  for (const DrawItem& it : items_) {
    Vec3 ext = it.hi - it.lo;
    if (std::max({ext.x, ext.y, ext.z}) > 40) continue;
    any = true;
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], it.lo[a]);
      hi[a] = std::max(hi[a], it.hi[a]);
    }
  }
  if (!any) return;
  Vec3 center = (lo + hi) * 0.5f;
  float radius = std::min((hi - lo).magnitude() * 0.5f, 30.0f);
  radius = std::ceil(std::max(radius, 1.0f) * 2) * 0.5f;  // half-metre steps keep the map steady
  Mat4 lv = Mat4::view(Vec3::zero(), sun_.rot);
  Vec3 cl = lv.point(center);
  float texel = 2 * radius / kShadowSize;
  cl.x = std::floor(cl.x / texel) * texel;
  cl.y = std::floor(cl.y / texel) * texel;
  Mat4 proj = Mat4::ortho(cl.x - radius, cl.x + radius, cl.y - radius, cl.y + radius, cl.z - 3 * radius,
                          cl.z + 3 * radius);
  lightVP_ = proj * lv;
  shadowTexelWorld_ = texel;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadow_.id);
  glUniformMatrix4fv(shadow_.loc("uLightVP"), 1, GL_FALSE, lightVP_.m);
  for (const DrawItem& it : items_) {
    if (!it.shadows || it.color.a < 0.5f) continue;
    glUniformMatrix4fv(shadow_.loc("uModel"), 1, GL_FALSE, it.model.m);
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.shadowCasters;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

GLuint GlRenderer::textureNamed(const std::string& name, const std::string* self) {
  auto it = targets_.find(name);
  if (it == targets_.end() || !it->second.rendered) return screenOffTex_;
  (void)self;  // a target is always sampled from its finished picture
  return it->second.color[it->second.front];
}

View GlRenderer::makeView(const Camera& cam, int w, int h, bool shake) {
  View v;
  Transform& t = cam.transform();
  Quat rot = t.rotation();
  Vec3 pos = t.position();
  if (shake) {
    CameraShake s = currentCameraShake();
    if (s.rollDeg != 0 || s.offset.sqrMagnitude() > 0) {
      pos += rot * s.offset;
      rot = rot * Quat::angleAxis(s.rollDeg, Vec3::forward());
    }
  }
  v.width = w;
  v.height = h;
  v.pos = pos;
  v.right = rot * Vec3::right();
  v.up = rot * Vec3::up();
  v.forward = rot * Vec3::forward();
  v.view = Mat4::view(pos, rot);
  float nearClip = std::max(cam.nearClip, 0.01f);
  float farClip = std::max(cam.farClip, nearClip + 0.1f);
  v.proj = Mat4::perspective(std::clamp(cam.fieldOfView, 1.0f, 170.0f), static_cast<float>(w) / static_cast<float>(h),
                             nearClip, farClip);
  v.viewProj = v.proj * v.view;
  v.background = cam.background;
  return v;
}

void GlRenderer::drawView(const View& v, GLuint fbo) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, v.width, v.height);
  glClearColor(v.background.r, v.background.g, v.background.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Content is written with +x right in a +z-forward view, the mirror of
  // GL's convention: outward faces turn clockwise on screen.
  glFrontFace(GL_CW);

  // Sky: the background colour, lighter at the top.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_.id);
  Vec3 bg = colorVec(v.background);
  Vec3 top = bg * 1.08f + Vec3{0.04f, 0.04f, 0.06f};
  Vec3 bottom = bg * 0.82f;
  glUniform3f(sky_.loc("uTop"), std::min(top.x, 1.0f), std::min(top.y, 1.0f), std::min(top.z, 1.0f));
  glUniform3f(sky_.loc("uBottom"), bottom.x, bottom.y, bottom.z);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);

  // Meshes.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(mesh_.id);
  glUniformMatrix4fv(mesh_.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glUniformMatrix4fv(mesh_.loc("uLightVP"), 1, GL_FALSE, lightVP_.m);
  glUniform1f(mesh_.loc("uShadowNormalBias"), shadowTexelWorld_ * 1.5f);
  bool shadowsOn = sun_.shadows && stats_.shadowCasters > 0;
  glUniform1i(mesh_.loc("uShadowOn"), shadowsOn ? 1 : 0);
  glUniform1f(mesh_.loc("uShadowTexel"), 1.0f / kShadowSize);
  glUniform3f(mesh_.loc("uSunDir"), sun_.dir.x, sun_.dir.y, sun_.dir.z);
  glUniform3f(mesh_.loc("uSunColor"), sun_.color.x, sun_.color.y, sun_.color.z);
  glUniform3f(mesh_.loc("uSkyAmb"), 0.5f, 0.53f, 0.62f);
  glUniform3f(mesh_.loc("uGroundAmb"), 0.32f, 0.3f, 0.3f);
  glUniform3f(mesh_.loc("uCamPos"), v.pos.x, v.pos.y, v.pos.z);
  glUniform1i(mesh_.loc("uSpotCount"), static_cast<int>(spots_.size()));
  for (size_t i = 0; i < spots_.size(); ++i) {
    const SpotLight& s = spots_[i];
    std::string idx = "[" + std::to_string(i) + "]";
    glUniform3f(mesh_.loc(("uSpotPos" + idx).c_str()), s.pos.x, s.pos.y, s.pos.z);
    glUniform3f(mesh_.loc(("uSpotDir" + idx).c_str()), s.dir.x, s.dir.y, s.dir.z);
    glUniform3f(mesh_.loc(("uSpotColor" + idx).c_str()), s.color.x, s.color.y, s.color.z);
    glUniform3f(mesh_.loc(("uSpotParams" + idx).c_str()), s.cosOuter, s.cosInner, s.range);
  }
  glUniform1i(mesh_.loc("uShadowMap"), 0);
  glUniform1i(mesh_.loc("uTex"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  bool blending = false;
  for (const DrawItem& it : items_) {
    bool seeThrough = it.color.a < 0.99f;
    if (seeThrough != blending) {
      blending = seeThrough;
      if (blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
    }
    glUniformMatrix4fv(mesh_.loc("uModel"), 1, GL_FALSE, it.model.m);
    glUniformMatrix3fv(mesh_.loc("uNormalMat"), 1, GL_FALSE, it.normalMat);
    glUniform4f(mesh_.loc("uColor"), it.color.r, it.color.g, it.color.b, it.color.a);
    glUniform1i(mesh_.loc("uUnlit"), it.unlit ? 1 : 0);
    if (it.texture) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, textureNamed(*it.texture, v.self));
      glActiveTexture(GL_TEXTURE0);
    }
    glUniform1i(mesh_.loc("uUseTex"), it.texture ? 1 : 0);
    // A plane is seen from both sides.
    if (it.mesh == &plane_) glDisable(GL_CULL_FACE);
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
    if (it.mesh == &plane_) glEnable(GL_CULL_FACE);
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  // Outlines: the back faces, pushed out, in a dark shade of the colour.
  glCullFace(GL_FRONT);
  glUseProgram(outline_.id);
  glUniformMatrix4fv(outline_.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glUniform2f(outline_.loc("uViewport"), static_cast<float>(v.width), static_cast<float>(v.height));
  glUniform1f(outline_.loc("uThickness"), std::max(1.0f, 1.6f * static_cast<float>(v.height) / 720.0f));
  for (const DrawItem& it : items_) {
    if (!it.outline) continue;
    glUniformMatrix4fv(outline_.loc("uModel"), 1, GL_FALSE, it.model.m);
    glUniformMatrix3fv(outline_.loc("uNormalMat"), 1, GL_FALSE, it.normalMat);
    glUniform4f(outline_.loc("uColor"), it.color.r * 0.22f, it.color.g * 0.22f, it.color.b * 0.22f, 1);
    glBindVertexArray(it.mesh->vao);
    glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_INT, nullptr);
  }
  glCullFace(GL_BACK);

  drawBeams(v);
  drawParticles(v);
  glBindVertexArray(0);
}

void GlRenderer::drawBeams(const View& v) {
  bool any = false;
  for (const SpotLight& s : spots_) any = any || s.beam;
  if (!any) return;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(beam_.id);
  glUniformMatrix4fv(beam_.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glBindVertexArray(cone_.vao);
  for (const SpotLight& s : spots_) {
    if (!s.beam) continue;
    float len = s.range * 0.9f;
    float w = std::tan(std::min(s.angleDeg, 120.0f) * 0.5f * kDeg2Rad) * len;
    Quat rot = Quat::lookRotation(s.dir, std::abs(s.dir.y) > 0.99f ? Vec3::forward() : Vec3::up());
    Mat4 model = Mat4::trs(s.pos, rot, {w, w, len});
    glUniformMatrix4fv(beam_.loc("uModel"), 1, GL_FALSE, model.m);
    float peak = std::max({s.color.x, s.color.y, s.color.z, 1e-3f});
    glUniform4f(beam_.loc("uColor"), s.color.x / peak, s.color.y / peak, s.color.z / peak, 0.1f);
    glDrawElements(GL_TRIANGLES, cone_.count, GL_UNSIGNED_INT, nullptr);
  }
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::drawParticles(const View& v) {
  particles_.clear();
  double now = Time::realtimeAsDouble();
  for (ParticleSystem* ps : Engine::get().findComponents<ParticleSystem>()) {
    if (!ps->enabled() || !ps->isPlaying()) continue;
    EffectParams p;
    p.effect = ps->effect;
    p.r = ps->color.r;
    p.g = ps->color.g;
    p.b = ps->color.b;
    p.a = ps->color.a;
    p.count = ps->count;
    p.duration = ps->duration;
    p.loop = ps->loop;
    p.origin = ps->transform().position();
    p.rotation = ps->transform().rotation();
    p.seed = ps->object().id() * 1000003ull + ps->playCount();
    simulateEffect(p, now - ps->startedAt(), particles_);
  }
  stats_.particles = static_cast<int>(particles_.size());
  if (particles_.empty()) return;
  scratch_.clear();
  scratch_.reserve(particles_.size() * 6 * 11);
  for (const Particle& q : particles_) {
    Vec3 ax, ay;
    if (q.shape == ParticleShape::Streak) {
      Vec3 vs = q.velocity - v.forward * dot(q.velocity, v.forward);
      float speed = vs.magnitude();
      Vec3 dir = speed > 1e-3f ? vs / speed : v.right;
      Vec3 side = cross(dir, v.forward).normalized();
      ax = dir * (q.size + speed * 0.025f);
      ay = side * (q.size * 0.45f);
    } else {
      float c = std::cos(q.spin), s = std::sin(q.spin);
      ax = (v.right * c + v.up * s) * q.size;
      ay = (v.up * c - v.right * s) * q.size;
    }
    // Sparks glow (half added light) but stay visible against a bright sky.
    float additive = (q.shape == ParticleShape::Streak) ? 0.5f : 0.0f;
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (auto& c : corners) {
      Vec3 pos = q.position + ax * c[0] + ay * c[1];
      float vtx[11] = {pos.x, pos.y, pos.z, (c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f, q.r, q.g, q.b, q.a,
                       static_cast<float>(static_cast<int>(q.shape)), additive};
      scratch_.insert(scratch_.end(), vtx, vtx + 11);
    }
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(particle_.id);
  glUniformMatrix4fv(particle_.loc("uViewProj"), 1, GL_FALSE, v.viewProj.m);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch_.size() / 11));
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::drawUi(const FrameSize& size, const UiDrawList& ui) {
  stats_.uiCommands = static_cast<int>(ui.cmds.size());
  if (ui.cmds.empty() || size.windowWidth <= 0 || size.windowHeight <= 0) return;
  float pixelScale = static_cast<float>(size.drawableHeight) / static_cast<float>(size.windowHeight);
  FontAtlas& font = FontAtlas::get();
  font.trimIfFull();

  // Build the vertices; a batch ends where the picture texture changes.
  struct Batch {
    GLuint image;
    GLsizei first, count;
  };
  std::vector<Batch> batches;
  scratch_.clear();
  auto vertex = [&](float x, float y, float u, float v, const UiDrawCmd& c, float lx, float ly, float hw, float hh,
                    float radius, float mode) {
    float vtx[14] = {x, y, u, v, c.r, c.g, c.b, c.a, lx, ly, hw, hh, radius, mode};
    scratch_.insert(scratch_.end(), vtx, vtx + 14);
  };
  auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const UiDrawCmd& c,
                  float radius, float mode, GLuint image) {
    GLsizei first = static_cast<GLsizei>(scratch_.size() / 14);
    if (batches.empty() || batches.back().image != image) batches.push_back({image, first, 0});
    float hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    vertex(x0, y0, u0, v0, c, -hw, -hh, hw, hh, radius, mode);
    vertex(x1, y0, u1, v0, c, hw, -hh, hw, hh, radius, mode);
    vertex(x1, y1, u1, v1, c, hw, hh, hw, hh, radius, mode);
    vertex(x0, y0, u0, v0, c, -hw, -hh, hw, hh, radius, mode);
    vertex(x1, y1, u1, v1, c, hw, hh, hw, hh, radius, mode);
    vertex(x0, y1, u0, v1, c, -hw, hh, hw, hh, radius, mode);
    batches.back().count += 6;
  };
  GLuint lastImage = whiteTex_;
  std::vector<GlyphQuad> glyphs;
  for (const UiDrawCmd& c : ui.cmds) {
    if (c.a <= 0) continue;
    const UiRect& r = c.rect;
    if (c.kind == UiDrawCmd::Kind::Rect) {
      if (r.w <= 0 || r.h <= 0) continue;
      float radius = std::clamp(c.cornerRadius, 0.0f, std::min(r.w, r.h) * 0.5f);
      if (!c.texture.empty()) {
        lastImage = textureNamed(c.texture, nullptr);
        // Render targets are stored bottom row first.
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 1, 1, 0, c, radius, 2, lastImage);
      } else {
        quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 0, 0, c, radius, 0, lastImage);
      }
      continue;
    }
    if (c.text.empty() || c.fontSize <= 0) continue;
    // Text: lines centred as a block, each aligned in the rect.
    std::vector<std::string_view> lines;
    std::string_view all = c.text;
    size_t start = 0;
    while (true) {
      size_t nl = all.find('\n', start);
      lines.push_back(all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
      if (nl == std::string_view::npos) break;
      start = nl + 1;
    }
    float lh = font.lineHeight(c.fontSize, c.bold);
    float top = r.y + (r.h - lh * static_cast<float>(lines.size())) * 0.5f;
    for (size_t i = 0; i < lines.size(); ++i) {
      float w = font.textWidth(lines[i], c.fontSize, c.bold);
      float x = c.align == 0 ? r.x : (c.align == 2 ? r.x + r.w - w : r.x + (r.w - w) * 0.5f);
      float baseline = top + lh * static_cast<float>(i) + font.ascent(c.fontSize, c.bold);
      glyphs.clear();
      font.layoutLine(lines[i], c.fontSize, c.bold, x, baseline, pixelScale, glyphs);
      for (const GlyphQuad& g : glyphs) quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, c, 0, 1, lastImage);
    }
  }
  if (scratch_.empty()) return;

  // Glyphs rasterised this frame go up to the texture.
  int from, to;
  if (font.dirty(from, to)) {
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, FontAtlas::kSize, to - from + 1, GL_RED, GL_UNSIGNED_BYTE,
                    font.pixels() + static_cast<size_t>(from) * FontAtlas::kSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    font.markClean();
  }

  glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
  glViewport(0, 0, size.drawableWidth, size.drawableHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_.id);
  Mat4 proj = Mat4::pixels(static_cast<float>(size.windowWidth), static_cast<float>(size.windowHeight));
  glUniformMatrix4fv(ui_.loc("uProj"), 1, GL_FALSE, proj.m);
  glUniform1i(ui_.loc("uAtlas"), 0);
  glUniform1i(ui_.loc("uImage"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTex_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  for (const Batch& b : batches) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, b.image);
    glActiveTexture(GL_TEXTURE0);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

void GlRenderer::renderFrame(const FrameSize& size, const UiDrawList& ui) {
  if (size.drawableWidth <= 0 || size.drawableHeight <= 0) return;
  if (frame_.w != size.drawableWidth || frame_.h != size.drawableHeight) {
    if (!makeTarget(frame_, size.drawableWidth, size.drawableHeight, false))
      log::error("the frame framebuffer is incomplete");
  }
  collectScene();
  shadowPass();

  // Cameras that draw into a named texture, then the window's camera.
  Engine& e = Engine::get();
  std::vector<Camera*> cams = e.findComponents<Camera>();
  // The game's main camera; failing one that draws to the window, any
  // camera that does.
  Camera* windowCam = Camera::main();
  if (windowCam && !windowCam->renderTarget.empty()) windowCam = nullptr;
  if (!windowCam)
    for (Camera* c : cams)
      if (c->enabled() && c->renderTarget.empty()) {
        windowCam = c;
        break;
      }
  stats_.renderTargets = 0;
  for (Camera* c : cams) {
    if (!c->enabled() || c->renderTarget.empty()) continue;
    int w = std::clamp(c->targetWidth, 8, 4096), h = std::clamp(c->targetHeight, 8, 4096);
    Target& t = targets_[c->renderTarget];
    if (t.w != w || t.h != h) makeTarget(t, w, h, true);
    // Draw into the back texture; the front one keeps the last picture for
    // anything (even this camera's own screen) that shows it meanwhile.
    int back = t.rendered ? 1 - t.front : 0;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color[back], 0);
    View v = makeView(*c, w, h, false);
    v.self = &c->renderTarget;
    drawView(v, t.fbo);
    t.front = back;
    t.rendered = true;
    ++stats_.renderTargets;
  }

  if (windowCam) {
    View v = makeView(*windowCam, size.drawableWidth, size.drawableHeight, true);
    if (ensureMsaa(size.drawableWidth, size.drawableHeight)) {
      drawView(v, msaaFbo_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame_.fbo);
      glBlitFramebuffer(0, 0, size.drawableWidth, size.drawableHeight, 0, 0, size.drawableWidth, size.drawableHeight,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
      drawView(v, frame_.fbo);
    }
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, frame_.fbo);
    glViewport(0, 0, size.drawableWidth, size.drawableHeight);
    glClearColor(0.12f, 0.13f, 0.17f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  drawUi(size, ui);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  haveFrame_ = true;
}

void GlRenderer::present(int w, int h) {
  if (!haveFrame_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  if (w != frame_.w || h != frame_.h) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glBlitFramebuffer(0, 0, frame_.w, frame_.h, 0, 0, std::min(w, frame_.w), std::min(h, frame_.h), GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderer::readFrame(Image& out) {
  if (!haveFrame_) return false;
  out.width = frame_.w;
  out.height = frame_.h;
  std::vector<uint8_t> raw(static_cast<size_t>(frame_.w) * frame_.h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, frame_.w, frame_.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  out.rgba.resize(raw.size());
  size_t row = static_cast<size_t>(frame_.w) * 4;
  for (int y = 0; y < frame_.h; ++y)
    std::memcpy(&out.rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(frame_.h - 1 - y) * row], row);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(bool es, std::string& error) {
  auto r = std::make_unique<GlRenderer>(es);
  if (!r->init(error)) return nullptr;
  return r;
}

}  // namespace rr::gfx
