#include "engine/render/GlRenderer.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>

#include "engine/core/Background.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/render/UiGeometry.h"
#include "engine/render/ViewVolume.h"

namespace sky {
namespace {

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

Result<void> CheckCompiled(GLuint shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return {};
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  return Error{std::string("shader does not compile: ") + log};
}

// Particles: world-space quads with a soft round edge made from the corner uv.
const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

// The uv is remapped to -1..1, so d is 0 at the centre and 1 at the middle of an edge. Alpha is
// full up to 0.55 and fades to 0 at 1; the corners, where d is about 1.41, are discarded and the
// quad looks round.
const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  float d = length(vUv * 2.0 - 1.0);
  float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  if (alpha <= 0.0) discard;
  outColor = vec4(vColor.rgb, alpha);
})";

// A program whose compile and link are issued and not yet asked about.
struct PendingProgram {
  GLuint program = 0, vertex = 0, fragment = 0;
};

PendingProgram IssueLink(const char* vertex, const char* fragment) {
  PendingProgram pending{glCreateProgram(), Compile(GL_VERTEX_SHADER, vertex),
                         Compile(GL_FRAGMENT_SHADER, fragment)};
  glAttachShader(pending.program, pending.vertex);
  glAttachShader(pending.program, pending.fragment);
  glLinkProgram(pending.program);
  return pending;
}

// The linked program, or the first error of its shaders and link; the shaders are gone either way.
// A program links only if its shaders compiled: they are asked about only when it does not (on
// a page each question waits for the browser's GPU process).
Result<GLuint> FinishLink(const PendingProgram& pending) {
  GLint linked = 0;
  glGetProgramiv(pending.program, GL_LINK_STATUS, &linked);
  Result<void> ok;
  if (!linked) {
    ok = CheckCompiled(pending.vertex);
    if (ok) ok = CheckCompiled(pending.fragment);
    if (ok) {
      char log[1024] = {};
      glGetProgramInfoLog(pending.program, sizeof log, nullptr, log);
      ok = Error{std::string("shader program does not link: ") + log};
    }
  }
  // Detached, the compiled shaders (and the driver's copy of their code) are freed now rather
  // than with the program.
  glDetachShader(pending.program, pending.vertex);
  glDetachShader(pending.program, pending.fragment);
  glDeleteShader(pending.vertex);
  glDeleteShader(pending.fragment);
  if (!ok) {
    glDeleteProgram(pending.program);
    return ok.Error();
  }
  return pending.program;
}

Result<GLuint> Link(const char* vertex, const char* fragment) {
  return FinishLink(IssueLink(vertex, fragment));
}

// Returns -1 for a name the program doesn't use; glUniform calls ignore that location, so a
// uniform the shader compiler dropped does no harm.
GLint U(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

constexpr std::uint64_t kSweepEvery = 120;  // frames between cache sweeps
constexpr std::uint64_t kKeepUnused = 600;  // frames an unused upload is kept
constexpr int kShadowSize = 1024;           // texels per side of the shadow map
// Per instance: the model matrix, the material's colour and its texture scale and offset, so
// materials that differ only in those share one draw.
constexpr int kInstanceFloats = 24;

Vec3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// The faces of a mesh so placed that no one sees: the back ones of a closed mesh, wound the
// other way round by a mirroring placement; GL_NONE for an open mesh.
GLenum HiddenFaces(bool closed, const Mat4& model) {
  if (!closed) return GL_NONE;
  return glm::determinant(glm::mat3(model)) < 0 ? GL_FRONT : GL_BACK;
}

// Text with a face or an outline to see.
bool Shows(const UiTextDraw& text) {
  return text.color.a > 0 || (text.outlineWidth > 0 && text.outlineColor.a > 0);
}

// The light's view of a square around what the camera looks at, snapped to whole texels so the
// shadows' edges hold still while the camera moves.
Mat4 ShadowViewProjection(const Camera& camera, const DirectionalLight& light,
                          const Vec3& lightDirection) {
  const float range = std::max(light.shadowRange, 1.0f);
  const Vec3 focus = camera.Object().Position() + camera.Object().Forward() * range * 0.6f;
  const Vec3 up = std::abs(lightDirection.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 lightView = glm::lookAtLH(Vec3(0), lightDirection, up);
  Vec3 centre = Vec3(lightView * Vec4(focus, 1));
  const float texel = 2 * range / kShadowSize;
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const float depth = range * 4;
  const Mat4 lightProjection =
      glm::orthoLH_NO(centre.x - range, centre.x + range, centre.y - range, centre.y + range,
                      centre.z - depth, centre.z + depth);
  return lightProjection * lightView;
}

}  // namespace

struct GlRenderer::GpuMesh {
  std::weak_ptr<Mesh> source;
  std::uint64_t id = 0;  // Mesh::Id
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  bool translucentVertices = false;  // a vertex colour below full alpha
  bool closed = false;               // Mesh::Closed
  BoundingBox bounds;                // of the positions, in the mesh's own space
  std::uint64_t lastUsed = 0;
  ~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

// Renderers drawn with one call: the same mesh (and, outside the shadow pass, material).
struct GlRenderer::Batch {
  GpuMesh* mesh;
  const Material* material;
  std::size_t firstInstance, instanceCount;
  std::size_t firstItem;  // of the opaque items, while batching
  unsigned hiddenFaces;   // GL_BACK, GL_FRONT (mirrored) or GL_NONE: see DrawItem
};

struct GlRenderer::SceneBatches {
  // Opaque draws: `solid` ones never discard, `cut` ones have texels or vertices to cut out.
  std::vector<Batch> shadow, solid, cut, transparent;
};

struct GlRenderer::GpuTexture {
  std::weak_ptr<Texture> source;
  std::uint64_t version = 0;
  GLuint handle = 0;
  std::uint64_t lastUsed = 0;
  ~GpuTexture() { glDeleteTextures(1, &handle); }
};

// The programs linked at the start, waiting for Check to ask the driver about them.
struct GlRenderer::PendingPrograms {
  std::vector<std::pair<unsigned*, PendingProgram>> programs;
};

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const WindowOptions& options) {
  auto renderer = Open(options);
  if (!renderer) return renderer;
  if (Result<void> ready = (*renderer)->Check(); !ready) return ready.Error();
  return renderer;
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::Open(const WindowOptions& options) {
  auto window = GlWindow::Create(options);
  if (!window) return window.Error();
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(*window)));
  if (Result<void> ready = renderer->Init(); !ready) return ready.Error();
  return renderer;
}

GlRenderer::GlRenderer(std::unique_ptr<GlWindow> window) : window_(std::move(window)) {}

GlRenderer::~GlRenderer() {
  window_->MakeCurrent();
  if (pending_)
    for (const auto& [program, pending] : pending_->programs) {
      glDeleteProgram(pending.program);
      glDeleteShader(pending.vertex);
      glDeleteShader(pending.fragment);
    }
  meshes_.clear();
  textures_.clear();
  for (GLuint program : {sceneProgram_, cutProgram_, shadowProgram_, skyProgram_, uiProgram_,
                         particleProgram_, resolveProgram_})
    glDeleteProgram(program);
  glDeleteBuffers(1, &particleVbo_);
  glDeleteBuffers(1, &particleIbo_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(1, &shadowTexture_);
  glDeleteTextures(1, &colorTexture_);
  glDeleteRenderbuffers(1, &colorRb_);
  glDeleteRenderbuffers(1, &depthRb_);
  glDeleteRenderbuffers(1, &resolveRb_);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteFramebuffers(1, &resolveFbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
}

// Nothing here waits for the driver's answer (whether a shader compiles, a framebuffer is
// complete): a browser's GPU process works on it meanwhile, and Check asks.
Result<void> GlRenderer::Init() {
  if (epoxy_gl_version() < 30) return Error{"the GL context is older than OpenGL ES 3.0"};
  IssuePrograms();
  MakeWhiteTexture();
  MakeShadowTarget();
  MakeVertexArrays();
  ChooseMultisampling();
  // The window is cleared at once: the driver's first-use work on it then runs while the
  // first frame is prepared, not after it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  EnsureTarget();
  // A browser holds GL calls until a flush or a question: sent now, they are worked on meanwhile.
  glFlush();
  return {};
}

Result<void> GlRenderer::Check() {
  if (!pending_) return {};
  Result<void> ready;
  for (const auto& [program, pending] : pending_->programs) {
    Result<GLuint> linked = FinishLink(pending);
    if (linked)
      *program = *linked;
    else if (ready)
      ready = linked.Error();
  }
  pending_.reset();
  if (!ready) return ready;
  // Every program is linked: the driver may free its compiler (its built-in functions alone
  // take megabytes).
  glReleaseShaderCompiler();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return Error{"the shadow framebuffer is incomplete"};
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return Error{"the render framebuffer is incomplete"};
  return {};
}

void GlRenderer::IssuePrograms() {
  pending_ = std::make_unique<PendingPrograms>();
  const std::string cutFragment = shaders::WithDefine(shaders::kSceneFragment, "CUT_HOLES");
  for (auto [program, vertex, fragment] :
       {std::tuple{&sceneProgram_, shaders::kSceneVertex, shaders::kSceneFragment},
        std::tuple{&cutProgram_, shaders::kSceneVertex, cutFragment.c_str()},
        std::tuple{&shadowProgram_, shaders::kShadowVertex, shaders::kShadowFragment},
        std::tuple{&skyProgram_, shaders::kSkyVertex, shaders::kSkyFragment},
        std::tuple{&uiProgram_, shaders::kUiVertex, shaders::kUiFragment},
        std::tuple{&particleProgram_, kParticleVertex, kParticleFragment}})
    pending_->programs.emplace_back(program, IssueLink(vertex, fragment));
}

void GlRenderer::MakeWhiteTexture() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlRenderer::MakeShadowTarget() {
  // Depth compared in the sampler: linear filtering then blends four comparisons per tap.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

void GlRenderer::MakeVertexArrays() {
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)(4 * sizeof(float)));
  glBindVertexArray(0);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glGenBuffers(1, &particleIbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
  const GLsizei particleStride = kParticleVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, particleStride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, particleStride, (void*)(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, particleStride, (void*)(5 * sizeof(float)));
  glBindVertexArray(0);
}

void GlRenderer::ChooseMultisampling() {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = maxSamples >= 4 ? 4 : 0;
  // The driver's multisample blit may have to build its own program on the first frame; ours is
  // one the driver has seen before. It needs multisampled textures (GL ES 3.1).
  GLint textureSamples = 0;
  if (samples_ > 0 && epoxy_gl_version() >= 31)
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &textureSamples);
  if (samples_ == 0 || textureSamples < samples_) return;
  if (const Result<GLuint> linked = Link(shaders::kResolveVertex, shaders::kResolveFragment)) {
    resolveProgram_ = *linked;
    glUseProgram(resolveProgram_);
    glUniform1i(U(resolveProgram_, "uFrame"), 0);
    glUniform1i(U(resolveProgram_, "uSamples"), samples_);
    glUseProgram(0);
  }
}

int GlRenderer::Width() const {
  // The result is at least 1, so a window without area still gives a valid size.
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  return std::max(w, 1);
}

int GlRenderer::Height() const {
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  return std::max(h, 1);
}

std::string GlRenderer::Description() const {
  return std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " | " +
         reinterpret_cast<const char*>(glGetString(GL_RENDERER));
}

void GlRenderer::EnsureTarget() {
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
  if (fbo_ && fboWidth_ == width_ && fboHeight_ == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return;
  }
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &depthRb_);
    if (samples_ > 0) {
      glGenFramebuffers(1, &resolveFbo_);
      glGenRenderbuffers(1, &resolveRb_);
    }
  }
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_,
                                   height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Texture storage is immutable: a new one for every size.
  glDeleteTextures(1, &colorTexture_);
  colorTexture_ = 0;
  if (ResolvesInShader()) {
    glGenTextures(1, &colorTexture_);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colorTexture_);
    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples_, GL_RGBA8, width_, height_,
                              GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                           colorTexture_, 0);
  } else {
    if (!colorRb_) glGenRenderbuffers(1, &colorRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  fboWidth_ = width_;
  fboHeight_ = height_;
  hasFrame_ = false;
}

void GlRenderer::Render(const Engine& engine, const UiDrawList& ui) {
  window_->MakeCurrent();
  stats_ = {};
  // GL state may have been touched outside (another renderer's context): bind afresh.
  program_ = texture_ = vao_ = 0;
  blend_ = depthWrite_ = culledFaces_ = -1;
  ++frame_;
  EnsureTarget();
  std::future<void> newTexts = StartNewTextImages(ui);
  DrawScene(engine);
  // The scene goes to the driver now: a software one draws it on its own threads while the UI
  // is prepared here.
  glFlush();
  if (newTexts.valid()) newTexts.get();
  DrawUi(ui);
  // The single-sampled copy is made when someone reads the frame back (or a blit presents it).
  resolved_ = samples_ == 0;
  text_.EndFrame();
  DropOrphanTextures();
  if (frame_ % kSweepEvery == 0) SweepCaches();
  hasFrame_ = true;
}

void GlRenderer::SetShaderResolve(bool on) {
  if (on == shaderResolve_) return;
  shaderResolve_ = on;
  // width_ is at least 1, so 0 never matches and EnsureTarget rebuilds the target.
  fboWidth_ = 0;  // the colour attachment changes kind with the next frame
}

// The resolve is no scene draw: it is left out of the frame's counts.
void GlRenderer::Resolve(unsigned targetFbo) {
  // A blit between equal rectangles combines the samples; multisampled blits in OpenGL ES allow no
  // scaling or offset.
  if (!ResolvesInShader()) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targetFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  // blend_ and, below, program_ and vao_ are set by hand to match the direct GL calls; a stale
  // blend_ of 1 would make SetBlend(true) skip the enable.
  blend_ = 0;
  glUseProgram(program_ = resolveProgram_);
  glBindVertexArray(vao_ = emptyVao_);
  glActiveTexture(GL_TEXTURE0);
  // The multisample target is a binding separate from GL_TEXTURE_2D, so texture_ stays right.
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, colorTexture_);
  // Three vertices with no attribute data; the vertex shader has to place them itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);  // no longer read while the next frame draws
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// A window whose frames our resolve presents needs no single-sampled copy until one is read
// back: its storage is made then (the driver fills what it allocates, so it would be resident).
void GlRenderer::EnsureResolveTarget() {
  if (resolveWidth_ == fboWidth_ && resolveHeight_ == fboHeight_) return;
  glBindRenderbuffer(GL_RENDERBUFFER, resolveRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, fboWidth_, fboHeight_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  resolveWidth_ = fboWidth_;
  resolveHeight_ = fboHeight_;
}

void GlRenderer::ResolveCopy() {
  if (resolved_) return;
  EnsureResolveTarget();
  Resolve(resolveFbo_);
  resolved_ = true;
}

void GlRenderer::Present() {
  // A hidden window gets no resolve and no swap; the frame stays in fbo_ for ReadPixels.
  if (window_->IsHidden()) return;
  // Our resolve draws straight into the window; a blit needs the single-sampled copy.
  if (ResolvesInShader()) {
    Resolve(0);
  } else {
    ResolveCopy();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samples_ > 0 ? resolveFbo_ : fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  }
  window_->Swap();
}

// The state is the frame's own at those passes (no blending, depth test or depth writes, no
// culling, the frame's framebuffers): a software driver compiles a program for each state it
// is drawn in, at the draw.
void GlRenderer::WarmUp() {
  window_->MakeCurrent();
  EnsureTarget();
  program_ = texture_ = vao_ = 0;
  blend_ = depthWrite_ = -1;
  glViewport(0, 0, 1, 1);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  SetBlend(false);
  SetDepthWrite(false);
  UseProgram(skyProgram_);
  BindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  if (ResolvesInShader()) Resolve(0);
  glViewport(0, 0, width_, height_);
  stats_ = {};
}

void GlRenderer::Finish() {
  window_->MakeCurrent();
  // Blocks until the GPU has completed all commands given so far.
  glFinish();
}

// Returns false and leaves out untouched when there is no frame. Otherwise reads the
// single-sampled picture, since glReadPixels can't read a multisampled framebuffer.
bool GlRenderer::ReadPixels(Bitmap& out) {
  if (!hasFrame_) return false;
  window_->MakeCurrent();
  ResolveCopy();
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? resolveFbo_ : fbo_);
  out.width = fboWidth_;
  out.height = fboHeight_;
  std::vector<std::uint8_t> bottomUp(std::size_t(out.width) * out.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  out.rgba.resize(bottomUp.size());
  const std::size_t row = std::size_t(out.width) * 4;
  // GL's first row is the bottom one and the output's is the top: at height 3, output row 0 copies
  // input row 2.
  for (int y = 0; y < out.height; ++y)
    std::copy_n(&bottomUp[(out.height - 1 - y) * row], row, &out.rgba[y * row]);
  return true;
}

// Binds only on a change and counts it. The memory is reset at the start of Render; code that
// calls glUseProgram directly must update program_ too, or a needed switch is skipped.
void GlRenderer::UseProgram(unsigned program) {
  if (program == program_) return;
  glUseProgram(program_ = program);
  ++stats_.stateChanges;
}

// Remembers one binding only, that of texture unit 0, so unit 0 must be active here; DrawScene
// returns to it after binding the shadow map on unit 1.
void GlRenderer::BindTexture(unsigned handle) {
  if (handle == texture_) return;
  glBindTexture(GL_TEXTURE_2D, texture_ = handle);
  ++stats_.stateChanges;
}

void GlRenderer::BindVertexArray(unsigned vao) {
  if (vao == vao_) return;
  glBindVertexArray(vao_ = vao);
  ++stats_.stateChanges;
}

void GlRenderer::SetBlend(bool on) {
  if (int(on) == blend_) return;
  blend_ = on;
  if (on) {
    glEnable(GL_BLEND);
    // Alpha is blended by its own rule: source alpha 0.5 over a target of 1 gives 0.5 + 1 * 0.5 =
    // 1, so an opaque picture stays opaque. With GL_SRC_ALPHA for alpha as well it would drop to
    // 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  ++stats_.stateChanges;
}

void GlRenderer::SetCulledFaces(unsigned faces) {
  if (int(faces) == culledFaces_) return;
  culledFaces_ = int(faces);
  if (faces == GL_NONE) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(faces);
  }
  ++stats_.stateChanges;
}

void GlRenderer::SetDepthWrite(bool on) {
  if (int(on) == depthWrite_) return;
  depthWrite_ = on;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  ++stats_.stateChanges;
}

GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
  auto& slot = meshes_[mesh->Id()];
  if (slot && slot->version == mesh->Version()) {
    slot->lastUsed = frame_;
    return slot->indexCount > 0 ? slot.get() : nullptr;
  }
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &slot->vao);
    glGenBuffers(1, &slot->vbo);
    glGenBuffers(1, &slot->ibo);
  }
  slot->source = mesh;
  slot->id = mesh->Id();
  slot->version = mesh->Version();
  slot->lastUsed = frame_;
  ++stats_.uploads;

  std::string problem = mesh->Validate();
  const bool indicesOk = problem.find("index") == std::string::npos;
  if (!indicesOk) {
    Log::Warning("Render: mesh '" + mesh->Name() + "' not drawn: " + problem);
    slot->indexCount = 0;
    return nullptr;
  }
  // Arrays of the wrong length fall back to defaults rather than reading past their end.
  const std::size_t n = mesh->VertexCount();
  const bool hasNormals = mesh->Normals().size() == n, hasUvs = mesh->Uvs().size() == n,
             hasColors = mesh->Colors().size() == n;
  slot->translucentVertices = hasColors && std::any_of(mesh->Colors().begin(), mesh->Colors().end(),
                                                       [](const Color& c) { return c.a < 1; });
  std::vector<float> data;
  data.reserve(n * 12);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec3& p = mesh->Positions()[i];
    Vec3 nn = hasNormals ? mesh->Normals()[i] : Vec3(0, 1, 0);
    Vec2 uv = hasUvs ? mesh->Uvs()[i] : Vec2(0, 0);
    Color c = hasColors ? mesh->Colors()[i] : Color{};
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glBindVertexArray(slot->vao);
  ++stats_.stateChanges;
  glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
  glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->Indices().size() * sizeof(std::uint32_t),
               mesh->Indices().data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  const int sizes[4] = {3, 3, 2, 4};
  std::size_t offset = 0;
  for (int a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offset * sizeof(float)));
    offset += sizes[a];
  }
  for (int a = 4; a < 10; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(vao_);
  slot->indexCount = static_cast<GLsizei>(mesh->Indices().size());
  slot->closed = mesh->Closed();
  slot->bounds = BoundingBox::Around(mesh->Positions());
  return slot->indexCount > 0 ? slot.get() : nullptr;
}

unsigned GlRenderer::TextureHandle(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return whiteTexture_;
  auto& slot = textures_[texture->Id()];
  if (slot && slot->version == texture->Version()) {
    slot->lastUsed = frame_;
    return slot->handle;
  }
  if (!slot) {
    slot = std::make_unique<GpuTexture>();
    glGenTextures(1, &slot->handle);
  }
  slot->source = texture;
  slot->version = texture->Version();
  slot->lastUsed = frame_;
  ++stats_.uploads;
  BindTexture(slot->handle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->Pixels().rgba.data());
  // The driver holds the texels now; another renderer gets them again from the texture's source.
  texture->DropPixels();
  const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint filter = texture->Smooth() ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  return slot->handle;
}

// An animated label makes a new text image every frame: the driver's copies of those dropped
// go at once, not at the next sweep, or a few seconds of animation pile up in the driver.
void GlRenderer::DropOrphanTextures() {
  std::erase_if(textures_, [](const auto& e) { return e.second->source.expired(); });
}

// Drops entries whose source is gone or long unused. One last used in frame 120 is exactly 600
// frames old at the sweep of frame 720 and stays; the sweep of frame 840 deletes it.
void GlRenderer::SweepCaches() {
  std::erase_if(meshes_, [&](const auto& e) {
    return e.second->source.expired() || frame_ - e.second->lastUsed > kKeepUnused;
  });
  std::erase_if(textures_, [&](const auto& e) {
    return e.second->source.expired() || frame_ - e.second->lastUsed > kKeepUnused;
  });
}

// What the scene programs take for one frame: the camera, the main light, fog and shadows.
struct GlRenderer::SceneFrame {
  Mat4 viewProjection;
  Mat4 shadowMatrix{0.0f};  // world to shadow-map texture coordinates, once the map is drawn
  Vec3 eye;
  const DirectionalLight* light = nullptr;
  Vec3 lightDirection{0, -1, 0}, lightColor{0, 0, 0};
  Vec3 skyAmbient{1, 1, 1}, groundAmbient{1, 1, 1};
  bool shadows = false;
  const Sky* sky = nullptr;
};

GlRenderer::SceneFrame GlRenderer::FrameOf(const Engine& engine, const Camera& camera,
                                           const Mat4& view) const {
  SceneFrame frame;
  frame.viewProjection = camera.ProjectionMatrix(float(width_) / float(height_)) * view;
  frame.eye = camera.Object().Position();
  frame.sky = Sky::Main(engine);
  const DirectionalLight* light = DirectionalLight::Main(engine);
  frame.light = light;
  if (!light) return frame;
  frame.lightDirection = glm::normalize(light->Direction());
  frame.lightColor = Rgb(light->color) * light->intensity;
  frame.skyAmbient = Rgb(light->ambient);
  frame.groundAmbient = Rgb(light->groundAmbient);
  frame.shadows = light->shadows && light->shadowStrength > 0;
  return frame;
}

void GlRenderer::DrawScene(const Engine& engine) {
  glViewport(0, 0, width_, height_);
  Camera* camera = Camera::Main(engine);
  const Color clear = camera ? camera->clearColor : Color{0, 0, 0, 1};
  SetDepthWrite(true);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  const Mat4 view = camera->ViewMatrix();
  SceneFrame frame = FrameOf(engine, *camera, view);
  const Mat4 lightViewProjection =
      frame.shadows ? ShadowViewProjection(*camera, *frame.light, frame.lightDirection) : Mat4(1);
  const ViewVolume seen(frame.viewProjection), lit(lightViewProjection);
  SceneBatches batches;
  BatchScene(engine, view, seen, frame.shadows ? &lit : nullptr, batches);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, instances_.size() * sizeof(float), instances_.data(),
               GL_STREAM_DRAW);

  // Domes and planes are seen from both sides; only opaque draws skip the hidden faces of
  // closed meshes. The world is left-handed: a face turned to the eye winds clockwise.
  SetCulledFaces(GL_NONE);
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  SetBlend(false);

  if (frame.shadows) frame.shadowMatrix = DrawShadowMap(lightViewProjection, batches.shadow);
  if (frame.sky) DrawSky(engine, frame.viewProjection, frame.eye);
  DrawOpaque(batches, frame);
  SetBlend(true);
  SetDepthWrite(false);
  DrawBatches(batches.transparent, false, false);
  DrawParticles(engine, *camera, frame.viewProjection);
  SetDepthWrite(true);
  BindVertexArray(0);
}

void GlRenderer::UseSceneProgram(unsigned program, const SceneFrame& frame) {
  UseProgram(program);
  glUniformMatrix4fv(U(program, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(frame.viewProjection));
  glUniformMatrix4fv(U(program, "uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(frame.shadowMatrix));
  glUniform3fv(U(program, "uLightDirection"), 1, glm::value_ptr(frame.lightDirection));
  glUniform3fv(U(program, "uLightColor"), 1, glm::value_ptr(frame.lightColor));
  glUniform3fv(U(program, "uSkyAmbient"), 1, glm::value_ptr(frame.skyAmbient));
  glUniform3fv(U(program, "uGroundAmbient"), 1, glm::value_ptr(frame.groundAmbient));
  glUniform3fv(U(program, "uCamera"), 1, glm::value_ptr(frame.eye));
  glUniform1f(U(program, "uShadowStrength"), frame.shadows ? frame.light->shadowStrength : 0.0f);
  glUniform1f(U(program, "uShadowTexel"), 1.0f / kShadowSize);
  const Sky* sky = frame.sky;
  const Vec3 fogColor = sky ? Rgb(sky->horizonColor) : Vec3(0);
  glUniform3fv(U(program, "uFogColor"), 1, glm::value_ptr(fogColor));
  glUniform2f(U(program, "uFog"), sky ? sky->fogStart : 0, sky ? sky->fogEnd : 0);
  glUniform1i(U(program, "uTexture"), 0);
  glUniform1i(U(program, "uShadowMap"), 1);
}

void GlRenderer::DrawOpaque(const SceneBatches& batches, const SceneFrame& frame) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  // Solid draws first: with nothing to discard, the driver tests depth before shading.
  UseSceneProgram(sceneProgram_, frame);
  DrawBatches(batches.solid, false, true);
  if (batches.cut.empty()) return;
  // Decals cut their holes; multisampled, their edges turn into partial coverage. The cut
  // program takes the frame's uniforms only when used.
  UseSceneProgram(cutProgram_, frame);
  glUniform1f(U(cutProgram_, "uAlphaCut"), samples_ > 0 ? 0.02f : 0.5f);
  if (samples_ > 0) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  // Holes show the inside of a closed mesh: nothing is skipped.
  DrawBatches(batches.cut, false, false);
  if (samples_ > 0) glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  UseProgram(sceneProgram_);
}

// A renderer to draw this frame, with what decides the draw it can share.
struct GlRenderer::DrawItem {
  GpuMesh* mesh;
  const Material* material;
  Mat4 model;
  float depth;  // in view space, for transparent ones
  bool castsShadow;
  const Texture* texture;
  float specular;
  bool cuts;
  unsigned hiddenFaces;  // HiddenFaces(): skipped where nothing can show through the mesh
  bool seen;             // may show in the camera's view
};

void GlRenderer::BatchScene(const Engine& engine, const Mat4& view, const ViewVolume& seen,
                            const ViewVolume* lit, SceneBatches& batches) {
  std::vector<DrawItem> opaque, transparent;
  CollectDrawItems(engine, view, seen, lit, opaque, transparent);
  instances_.clear();
  if (lit)
    for (std::size_t i = 0; i < opaque.size(); ++i)
      if (opaque[i].castsShadow) AddToBatches(batches.shadow, opaque, i, false);
  // A mesh and texture decide whether an item cuts: alike items land in the same list.
  for (std::size_t i = 0; i < opaque.size(); ++i)
    if (opaque[i].seen) AddToBatches(opaque[i].cuts ? batches.cut : batches.solid, opaque, i, true);
  for (const DrawItem& item : transparent) {
    batches.transparent.push_back(
        {item.mesh, item.material, instances_.size() / kInstanceFloats, 1, 0, GL_NONE});
    AddInstance(item);
  }
}

void GlRenderer::CollectDrawItems(const Engine& engine, const Mat4& view, const ViewVolume& seen,
                                  const ViewVolume* lit, std::vector<DrawItem>& opaque,
                                  std::vector<DrawItem>& transparent) {
  static const Material fallback;
  for (MeshRenderer* r : engine.FindAll<MeshRenderer>()) {
    Vec3 scale;
    const std::shared_ptr<Mesh>& drawn = r->DrawnMesh(scale);
    if (!r->IsEnabled() || !drawn) continue;
    GpuMesh* gpu = Upload(drawn);
    if (!gpu) continue;
    const Material* m = r->GetMaterial() ? r->GetMaterial().get() : &fallback;
    Mat4 model = glm::scale(r->Object().LocalToWorld(), scale);
    // Wholly outside a pass's volume, a mesh gives that pass no pixel: it is left out before
    // the driver shades its vertices. A caster outside the camera's view may still shade what
    // is in it, so casters meet the light's volume only.
    const bool transparentLook = m->GetColor().a < 1;
    const BoundingBox placed = gpu->bounds.Transformed(model);
    const bool inView = !culling_ || seen.Touches(placed);
    const bool caster = lit && r->castShadows && !transparentLook;
    const bool casts = caster && (!culling_ || lit->Touches(placed));
    stats_.culled += int(!inView) + int(caster && !casts);
    if (!inView && !casts) continue;
    const Texture* texture = m->GetTexture().get();
    DrawItem item{gpu,
                  m,
                  model,
                  0,
                  casts,
                  texture,
                  m->GetFloat(Material::kSpecular),
                  (texture && !texture->Opaque()) || gpu->translucentVertices,
                  HiddenFaces(gpu->closed, model),
                  inView};
    if (transparentLook) {
      item.depth = (view * Vec4(r->Object().Position(), 1)).z;
      transparent.push_back(item);
    } else {
      opaque.push_back(item);
    }
  }
  // Alike opaque items side by side, so that each run of them is one draw; transparent ones
  // back to front. Meshes and textures go by their ids, not their addresses: the order is the
  // same in every run, and so is which of two coplanar surfaces wins the depth test.
  const auto idOf = [](const Texture* t) { return t ? t->Id() : 0; };
  std::stable_sort(opaque.begin(), opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
    if (a.mesh->id != b.mesh->id) return a.mesh->id < b.mesh->id;
    if (a.texture != b.texture) return idOf(a.texture) < idOf(b.texture);
    if (a.specular != b.specular) return a.specular < b.specular;
    return a.hiddenFaces < b.hiddenFaces;
  });
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

void GlRenderer::AddToBatches(std::vector<Batch>& out, const std::vector<DrawItem>& opaque,
                              std::size_t index, bool byLook) {
  const DrawItem& item = opaque[index];
  const Batch* last = out.empty() ? nullptr : &out.back();
  auto looksAlike = [](const DrawItem& a, const DrawItem& b) {
    return a.texture == b.texture && a.specular == b.specular;
  };
  const bool joins = instancing_ && last && last->mesh == item.mesh &&
                     last->hiddenFaces == item.hiddenFaces &&
                     (!byLook || looksAlike(opaque[last->firstItem], item));
  if (joins)
    ++out.back().instanceCount;
  else
    out.push_back({item.mesh, item.material, instances_.size() / kInstanceFloats, 1, index,
                   item.hiddenFaces});
  AddInstance(item);
}

void GlRenderer::AddInstance(const DrawItem& item) {
  const float* m = glm::value_ptr(item.model);
  instances_.insert(instances_.end(), m, m + 16);
  const Color c = item.material->GetColor();
  const Vec2 scale = item.material->GetTextureScale(Material::kMainTexture);
  const Vec2 offset = item.material->GetTextureOffset(Material::kMainTexture);
  instances_.insert(instances_.end(), {c.r, c.g, c.b, c.a, scale.x, scale.y, offset.x, offset.y});
}

// Draws the shadow map; returns the matrix from world to shadow-map texture coordinates.
Mat4 GlRenderer::DrawShadowMap(const Mat4& lightViewProjection, const std::vector<Batch>& batches) {
  const Mat4 toTexture =
      glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  ++stats_.stateChanges;
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  UseProgram(shadowProgram_);
  glUniformMatrix4fv(U(shadowProgram_, "uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  // Every face, hidden ones too: a caster reaching past the light's near plane has only its far
  // side left to cast with.
  DrawBatches(batches, true, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  ++stats_.stateChanges;
  glViewport(0, 0, width_, height_);
  return toTexture * lightViewProjection;
}

void GlRenderer::DrawParticles(const Engine& engine, const Camera& camera,
                               const Mat4& viewProjection) {
  const ParticleSystems* systems = engine.FindSystem<ParticleSystems>();
  if (!systems) return;
  const Mat4 view = camera.ViewMatrix();
  struct Item {
    const ParticleSystem* system;
    float depth;
  };
  std::vector<Item> items;
  for (const ParticleSystem* s : systems->Systems())
    if (s->ParticleCount() > 0) items.push_back({s, (view * Vec4(s->Object().Position(), 1)).z});
  if (items.empty()) return;
  // Back to front (view depth grows away from the camera), like the transparent meshes they
  // are drawn after.
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });

  // Quads are spanned by the camera's right and up, so they face the viewer from any angle.
  const Vec3 right = camera.Object().Right(), up = camera.Object().Up();
  UseProgram(particleProgram_);
  glUniformMatrix4fv(U(particleProgram_, "uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  BindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  for (const Item& item : items) {
    item.system->WriteQuads(right, up, particleVertices_);
    const std::size_t quads = particleVertices_.size() / kParticleQuadFloats;
    // The buffer only grows: quad 1 uses 4, 5, 6, 4, 6, 7, and indices made for 10 quads also
    // serve 4, with just the first 24 read.
    if (quads > particleIndexQuads_) {
      // Two triangles per quad, shared by every system; grown as needed.
      std::vector<std::uint32_t> indices;
      indices.reserve(quads * 6);
      for (std::uint32_t q = 0; q < quads; ++q)
        for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(std::uint32_t), indices.data(),
                   GL_STATIC_DRAW);
      particleIndexQuads_ = quads;
    }
    glBufferData(GL_ARRAY_BUFFER, particleVertices_.size() * sizeof(float),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(quads * 2);
  }
}

// Must be called only when Sky::Main finds a sky, as it is used unchecked. It fills the background
// before the scene's meshes, without depth test or write, so the depth buffer stays cleared for
// them.
void GlRenderer::DrawSky(const Engine& engine, const Mat4& viewProjection, const Vec3& eye) {
  const Sky* sky = Sky::Main(engine);
  const DirectionalLight* light = DirectionalLight::Main(engine);
  const Vec3 toSun =
      glm::normalize(sky->ToSun(light ? glm::normalize(light->Direction()) : Vec3(0, -1, 0)));
  UseProgram(skyProgram_);
  glUniformMatrix4fv(U(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(U(skyProgram_, "uCamera"), 1, glm::value_ptr(eye));
  glUniform3fv(U(skyProgram_, "uZenith"), 1, glm::value_ptr(Rgb(sky->zenithColor)));
  glUniform3fv(U(skyProgram_, "uHorizon"), 1, glm::value_ptr(Rgb(sky->horizonColor)));
  glUniform3fv(U(skyProgram_, "uSunColor"), 1, glm::value_ptr(Rgb(sky->sunColor)));
  glUniform3fv(U(skyProgram_, "uToSun"), 1, glm::value_ptr(toSun));
  glUniform1f(U(skyProgram_, "uSunCos"), std::cos(glm::radians(std::max(sky->sunSize, 0.01f))));
  SetDepthWrite(false);
  glDisable(GL_DEPTH_TEST);
  BindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  ++stats_.triangles;
  glEnable(GL_DEPTH_TEST);
  SetDepthWrite(true);
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches, bool shadowPass, bool skipHidden) {
  const GLint specularAt = shadowPass ? -1 : U(program_, "uSpecular");
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  for (const Batch& b : batches) {
    if (!shadowPass) {
      const Material& m = *b.material;
      glUniform1f(specularAt, m.GetFloat(Material::kSpecular));
      BindTexture(TextureHandle(m.GetTexture()));
    }
    SetCulledFaces(skipHidden ? b.hiddenFaces : GL_NONE);
    BindVertexArray(b.mesh->vao);
    const std::size_t start = b.firstInstance * kInstanceFloats * sizeof(float);
    for (int column = 0; column < 6; ++column)
      glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                            reinterpret_cast<void*>(start + column * 4 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
    ++stats_.drawCalls;
    if (shadowPass) ++stats_.shadowDrawCalls;
    stats_.triangles += int(b.mesh->indexCount / 3 * b.instanceCount);
  }
  SetCulledFaces(GL_NONE);
}

// The text rasterizer uses no GL, and nothing else uses it until the UI is drawn.
std::future<void> GlRenderer::StartNewTextImages(const UiDrawList& ui) {
  auto isNew = [&](const UiDrawItem& item) {
    return item.kind == UiDrawItem::Kind::Text && Shows(item.text) && text_.IsNew(item.text);
  };
  if (std::none_of(ui.Items().begin(), ui.Items().end(), isNew)) return {};
  return StartInBackground([this, &ui, isNew] {
    for (const UiDrawItem& item : ui.Items())
      if (isNew(item)) text_.Rasterize(item.text);
  });
}

void GlRenderer::DrawUi(const UiDrawList& ui) {
  if (ui.Empty()) return;
  glDisable(GL_DEPTH_TEST);
  SetBlend(true);
  UseProgram(uiProgram_);
  glUniform2f(U(uiProgram_, "uScreen"), float(width_), float(height_));
  glUniform1i(U(uiProgram_, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  BindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);

  unsigned boundTexture = 0;
  uiVertices_.clear();
  auto flush = [&] {
    if (uiVertices_.empty()) return;
    BindTexture(boundTexture);
    glBufferData(GL_ARRAY_BUFFER, uiVertices_.size() * sizeof(float), uiVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size() / 8));
    ++stats_.uiDrawCalls;
    stats_.triangles += int(uiVertices_.size() / 8 / 3);
    uiVertices_.clear();
  };
  std::vector<UiVertex> triangles;
  auto emit = [&](const UiImageDraw& image) {
    if (image.color.a <= 0) return;
    triangles.clear();
    BuildImageTriangles(image, triangles);
    if (triangles.empty()) return;
    unsigned handle = TextureHandle(image.texture);
    if (handle != boundTexture) {
      flush();
      boundTexture = handle;
    }
    const Color& c = image.color;
    for (const UiVertex& v : triangles)
      uiVertices_.insert(uiVertices_.end(),
                         {v.position.x, v.position.y, v.uv.x, v.uv.y, c.r, c.g, c.b, c.a});
  };

  for (const UiDrawItem& item : ui.Items()) {
    if (item.kind == UiDrawItem::Kind::Image) {
      emit(item.image);
      continue;
    }
    const UiTextDraw& t = item.text;
    if (!Shows(t)) continue;
    auto texture = text_.Rasterize(t);
    if (!texture) continue;
    UiImageDraw image;
    const float w = float(texture->Width()), h = float(texture->Height());
    float x = t.rect.x, y = t.rect.y;
    if (t.align == TextAlign::Center) x += (t.rect.width - w) * 0.5f;
    if (t.align == TextAlign::Right) x += t.rect.width - w;
    if (t.verticalAlign == TextVerticalAlign::Middle) y += (t.rect.height - h) * 0.5f;
    if (t.verticalAlign == TextVerticalAlign::Bottom) y += t.rect.height - h;
    image.rect = {std::round(x), std::round(y), w, h};
    image.texture = texture;
    image.color = {1, 1, 1, 1};  // colours are baked into the text image
    emit(image);
  }
  flush();
  BindVertexArray(0);
}

}  // namespace sky
