#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiGeometry.h"

namespace sky {
namespace {

const char* kSceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform vec4 uUvScaleOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMvp * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
  vColor = aColor;
})";

const char* kSceneFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 outColor;
void main() {
  vec4 base = uColor * vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  float lit = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  outColor = vec4(base.rgb * (uAmbient + uLightColor * lit), base.a);
})";

const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

const char* kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor; })";

Result<GLuint> Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    return Error{std::string("shader does not compile: ") + log};
  }
  return shader;
}

Result<GLuint> Link(const char* vertex, const char* fragment) {
  const Result<GLuint> vs = Compile(GL_VERTEX_SHADER, vertex);
  if (!vs) return vs.Error();
  const Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, fragment);
  if (!fs) {
    glDeleteShader(*vs);
    return fs.Error();
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, *vs);
  glAttachShader(program, *fs);
  glLinkProgram(program);
  glDeleteShader(*vs);
  glDeleteShader(*fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    return Error{std::string("shader program does not link: ") + log};
  }
  return program;
}

GLint U(GLuint program, const char* name) {
  return glGetUniformLocation(program, name);
}

constexpr std::uint64_t kSweepEvery = 120;  // frames between cache sweeps
constexpr std::uint64_t kKeepUnused = 600;  // frames an unused upload is kept

}  // namespace

struct GlRenderer::GpuMesh {
  std::weak_ptr<Mesh> source;
  std::uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  std::uint64_t lastUsed = 0;
  ~GpuMesh() {
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

struct GlRenderer::GpuTexture {
  std::weak_ptr<Texture> source;
  std::uint64_t version = 0;
  GLuint handle = 0;
  std::uint64_t lastUsed = 0;
  ~GpuTexture() { glDeleteTextures(1, &handle); }
};

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const WindowOptions& options) {
  auto window = GlWindow::Create(options);
  if (!window) return window.Error();
  std::unique_ptr<GlRenderer> renderer(new GlRenderer(std::move(*window)));
  if (Result<void> ready = renderer->Init(); !ready) return ready.Error();
  return renderer;
}

GlRenderer::GlRenderer(std::unique_ptr<GlWindow> window) : window_(std::move(window)) {}

GlRenderer::~GlRenderer() {
  window_->MakeCurrent();
  meshes_.clear();
  textures_.clear();
  glDeleteProgram(sceneProgram_);
  glDeleteProgram(uiProgram_);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteRenderbuffers(1, &colorRb_);
  glDeleteRenderbuffers(1, &depthRb_);
  glDeleteFramebuffers(1, &fbo_);
}

Result<void> GlRenderer::Init() {
  if (epoxy_gl_version() < 30) return Error{"the GL context is older than OpenGL ES 3.0"};
  const Result<GLuint> scene = Link(kSceneVertex, kSceneFragment);
  if (!scene) return scene.Error();
  sceneProgram_ = *scene;
  const Result<GLuint> ui = Link(kUiVertex, kUiFragment);
  if (!ui) return ui.Error();
  uiProgram_ = *ui;

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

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

  EnsureTarget();
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    return Error{"the render framebuffer is incomplete"};
  return {};
}

int GlRenderer::Width() const {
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
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  fboWidth_ = width_;
  fboHeight_ = height_;
  hasFrame_ = false;
}

void GlRenderer::Render(const Engine& engine, const UiDrawList& ui) {
  window_->MakeCurrent();
  stats_ = {};
  ++frame_;
  EnsureTarget();
  glViewport(0, 0, width_, height_);
  DrawScene(engine);
  DrawUi(ui);
  text_.EndFrame();
  if (frame_ % kSweepEvery == 0) SweepCaches();
  hasFrame_ = true;
}

void GlRenderer::Present() {
  if (window_->IsOffscreen()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  window_->Swap();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

bool GlRenderer::ReadPixels(Bitmap& out) {
  if (!hasFrame_) return false;
  window_->MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  out.width = fboWidth_;
  out.height = fboHeight_;
  std::vector<std::uint8_t> bottomUp(std::size_t(out.width) * out.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  out.rgba.resize(bottomUp.size());
  const std::size_t row = std::size_t(out.width) * 4;
  for (int y = 0; y < out.height; ++y)
    std::copy_n(&bottomUp[(out.height - 1 - y) * row], row, &out.rgba[y * row]);
  return true;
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
  glBindVertexArray(0);
  slot->indexCount = static_cast<GLsizei>(mesh->Indices().size());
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
  glBindTexture(GL_TEXTURE_2D, slot->handle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, texture->Pixels().rgba.data());
  const GLint wrap = texture->Repeat() ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint filter = texture->Smooth() ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  return slot->handle;
}

void GlRenderer::SweepCaches() {
  std::erase_if(meshes_, [&](const auto& e) {
    return e.second->source.expired() || frame_ - e.second->lastUsed > kKeepUnused;
  });
  std::erase_if(textures_, [&](const auto& e) {
    return e.second->source.expired() || frame_ - e.second->lastUsed > kKeepUnused;
  });
}

void GlRenderer::DrawScene(const Engine& engine) {
  Camera* camera = Camera::Main(engine);
  const Color clear = camera ? camera->clearColor : Color{0, 0, 0, 1};
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, clear.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  const Mat4 view = camera->ViewMatrix();
  const Mat4 viewProjection = camera->ProjectionMatrix(float(width_) / float(height_)) * view;
  DirectionalLight* light = DirectionalLight::Main(engine);
  Vec3 lightDirection{0, -1, 0}, lightColor{0, 0, 0};
  Vec3 ambient{1, 1, 1};
  if (light) {
    lightDirection = glm::normalize(light->Direction());
    lightColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
    ambient = {light->ambient.r, light->ambient.g, light->ambient.b};
  }

  glUseProgram(sceneProgram_);
  glUniform3fv(U(sceneProgram_, "uLightDirection"), 1, glm::value_ptr(lightDirection));
  glUniform3fv(U(sceneProgram_, "uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(U(sceneProgram_, "uAmbient"), 1, glm::value_ptr(ambient));
  glUniform1i(U(sceneProgram_, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  const GLint mvpAt = U(sceneProgram_, "uMvp"), normalAt = U(sceneProgram_, "uNormalMatrix"),
              uvAt = U(sceneProgram_, "uUvScaleOffset"), colorAt = U(sceneProgram_, "uColor");

  struct Item {
    MeshRenderer* renderer;
    Material* material;
    float depth;
  };
  std::vector<Item> opaque, transparent;
  for (MeshRenderer* r : engine.FindAll<MeshRenderer>()) {
    if (!r->IsEnabled() || !r->GetMesh()) continue;
    static Material fallback;
    Material* m = r->GetMaterial() ? r->GetMaterial().get() : &fallback;
    if (m->GetColor().a < 1) {
      float depth = (view * Vec4(r->Object().Position(), 1)).z;
      transparent.push_back({r, m, depth});
    } else {
      opaque.push_back({r, m, 0});
    }
  }
  std::sort(transparent.begin(), transparent.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });

  auto draw = [&](const Item& item) {
    GpuMesh* gpu = Upload(item.renderer->GetMesh());
    if (!gpu) return;
    const Mat4& model = item.renderer->Object().LocalToWorld();
    const Mat4 mvp = viewProjection * model;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    const Color c = item.material->GetColor();
    const Vec2 scale = item.material->GetTextureScale(Material::kMainTexture);
    const Vec2 offset = item.material->GetTextureOffset(Material::kMainTexture);
    glUniformMatrix4fv(mvpAt, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniformMatrix3fv(normalAt, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(uvAt, scale.x, scale.y, offset.x, offset.y);
    glUniform4f(colorAt, c.r, c.g, c.b, c.a);
    glBindTexture(GL_TEXTURE_2D, TextureHandle(item.material->GetTexture()));
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.meshDraws;
  };

  // No face culling: domes and planes are seen from both sides.
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  for (const Item& item : opaque) draw(item);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Item& item : transparent) draw(item);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void GlRenderer::DrawUi(const UiDrawList& ui) {
  if (ui.Empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  glUniform2f(U(uiProgram_, "uScreen"), float(width_), float(height_));
  glUniform1i(U(uiProgram_, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);

  unsigned boundTexture = 0;
  uiVertices_.clear();
  auto flush = [&] {
    if (uiVertices_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, boundTexture);
    glBufferData(GL_ARRAY_BUFFER, uiVertices_.size() * sizeof(float), uiVertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size() / 8));
    ++stats_.uiBatches;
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
    if (t.color.a <= 0 && (t.outlineWidth <= 0 || t.outlineColor.a <= 0)) continue;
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
  glBindVertexArray(0);
}

}  // namespace sky
