#pragma once
// The OpenGL ES 3.0 renderer: draws into its own framebuffer at the window's drawable size
// (multisampled when the context offers it, so a screenshot can always read the resolved frame
// back), then presents it in the window unless that is hidden. Meshes and textures are uploaded
// on first use and again whenever their version changes. Renderers sharing a mesh and a material
// are one instanced draw; the main light's shadow map is drawn first, the sky behind everything.
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

namespace sky {

class Mesh;
class Material;
class MeshRenderer;
class Camera;
class DirectionalLight;
class ViewVolume;

class GlRenderer : public Renderer {
 public:
  // An error when no window or GL ES 3 context can be created, or it cannot draw (Check's).
  static Result<std::unique_ptr<GlRenderer>> Create(const WindowOptions& options);
  // The window and its GL objects, made without waiting for the driver to say whether they work
  // (on a page the browser's GPU process compiles and links meanwhile): Check says, before the
  // first frame. An error when no window or GL ES 3 context can be created.
  static Result<std::unique_ptr<GlRenderer>> Open(const WindowOptions& options);
  // The first error of what Open made (a shader that does not compile, a program that does not
  // link, an incomplete framebuffer); waits for the driver. Once, before anything is drawn.
  Result<void> Check();
  ~GlRenderer() override;

  // The window's drawable size now, so a frame after a resize lays out its UI at the new size.
  int Width() const override;
  int Height() const override;
  void Render(const Engine& engine, const UiDrawList& ui) override;
  void Present() override;
  void Finish() override;
  bool ReadPixels(Bitmap& out) override;
  const RenderStats& Stats() const override { return stats_; }
  // Draws the sky and the resolve once into a single pixel, so the driver builds their
  // programs for the frame's state before the first frame (which clears and redraws both).
  void WarmUp();
  // Textures held in the driver now (images, text images), for memory checks.
  std::size_t TexturesHeld() const { return textures_.size(); }

  GlWindow& Window() { return *window_; }
  std::string Description() const;          // GL version and renderer strings
  int Samples() const { return samples_; }  // multisampling of the frame, 0 when none
  // Off: one draw per renderer (the same picture, for comparison).
  void SetInstancing(bool on) { instancing_ = on; }
  // Off: meshes wholly outside the camera's view or the light's volume are drawn all the same
  // (the same picture, for comparison).
  void SetCulling(bool on) { culling_ = on; }
  // Whether the multisampled frame is resolved by our own program (GL ES 3.1 contexts) rather
  // than by a framebuffer blit; off: always the blit (the same picture, for comparison).
  bool ResolvesInShader() const { return resolveProgram_ != 0 && shaderResolve_; }
  void SetShaderResolve(bool on);

 private:
  struct GpuMesh;
  struct GpuTexture;
  struct Batch;
  struct DrawItem;
  struct SceneFrame;
  struct PendingPrograms;
  explicit GlRenderer(std::unique_ptr<GlWindow> window);
  Result<void> Init();
  void IssuePrograms();  // compiles and links, checked by Check
  void MakeWhiteTexture();
  void MakeShadowTarget();
  void MakeVertexArrays();
  // 4x multisampling where the context offers it, resolved by our program where it can be.
  void ChooseMultisampling();
  void EnsureTarget();
  void Resolve(unsigned targetFbo);
  void ResolveCopy();  // into the single-sampled copy, once per frame
  void EnsureResolveTarget();
  void DrawScene(const Engine& engine);
  struct SceneBatches;
  // Groups the renderers into draws: opaque ones by mesh, texture and highlight (the shadow pass
  // by mesh alone), those that may cut holes apart from the solid ones; transparent ones one by
  // one, back to front. Fills the instance buffer.
  // Only what may show in the camera's view (`seen`) is drawn in colour, only casters in the
  // light's volume (`lit`, none: no shadow pass) in the shadow map.
  void BatchScene(const Engine& engine, const Mat4& view, const ViewVolume& seen,
                  const ViewVolume* lit, SceneBatches& batches);
  void CollectDrawItems(const Engine& engine, const Mat4& view, const ViewVolume& seen,
                        const ViewVolume* lit, std::vector<DrawItem>& opaque,
                        std::vector<DrawItem>& transparent);
  // Adds `opaque[index]` to the last draw of `out` when it can share it, else to a new one.
  void AddToBatches(std::vector<Batch>& out, const std::vector<DrawItem>& opaque, std::size_t index,
                    bool byLook);
  void AddInstance(const DrawItem& item);
  SceneFrame FrameOf(const Engine& engine, const Camera& camera, const Mat4& view) const;
  void UseSceneProgram(unsigned program, const SceneFrame& frame);
  // The solid draws, then those that cut holes.
  void DrawOpaque(const SceneBatches& batches, const SceneFrame& frame);
  Mat4 DrawShadowMap(const Mat4& lightViewProjection, const std::vector<Batch>& batches);
  void DrawSky(const Engine& engine, const Mat4& viewProjection, const Vec3& cameraPosition);
  // `skipHidden`: leave out the faces of closed meshes no one can see (opaque draws only).
  void DrawBatches(const std::vector<Batch>& batches, bool shadowPass, bool skipHidden);
  void DrawUi(const UiDrawList& ui);
  // The list's text images not made yet, made on a thread of their own while this one draws the
  // scene; an invalid future when there are none.
  std::future<void> StartNewTextImages(const UiDrawList& ui);
  // Every particle system with live particles, one draw call each.
  void DrawParticles(const Engine& engine, const class Camera& camera, const Mat4& viewProjection);
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  unsigned TextureHandle(const std::shared_ptr<Texture>& texture);
  void DropOrphanTextures();
  void SweepCaches();
  void UseProgram(unsigned program);
  void BindTexture(unsigned handle);
  void BindVertexArray(unsigned vao);
  void SetBlend(bool on);
  void SetDepthWrite(bool on);
  void SetCulledFaces(unsigned faces);  // GL_BACK, GL_FRONT or GL_NONE

  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<PendingPrograms> pending_;  // from Open until Check
  int width_ = 0, height_ = 0;
  int samples_ = 0;
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  unsigned resolveFbo_ = 0, resolveRb_ = 0;  // single-sampled copy when multisampling
  unsigned colorTexture_ = 0;                // the multisampled colour, when resolved in shader
  unsigned resolveProgram_ = 0;
  bool shaderResolve_ = true;
  int fboWidth_ = 0, fboHeight_ = 0;
  int resolveWidth_ = 0, resolveHeight_ = 0;  // of the single-sampled copy, once it is needed
  unsigned sceneProgram_ = 0, cutProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0, uiProgram_ = 0;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  unsigned instanceVbo_ = 0, emptyVao_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned particleProgram_ = 0, particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
  std::size_t particleIndexQuads_ = 0;
  std::vector<float> particleVertices_;
  unsigned whiteTexture_ = 0;
  bool instancing_ = true;
  bool culling_ = true;
  bool hasFrame_ = false;
  bool resolved_ = true;  // the single-sampled copy holds the last frame
  std::uint64_t frame_ = 0;
  RenderStats stats_;
  unsigned program_ = 0, texture_ = 0, vao_ = 0;  // bound now, to count real switches
  int blend_ = -1, depthWrite_ = -1, culledFaces_ = -1;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
  TextRasterizer text_;
  std::vector<float> uiVertices_;
  std::vector<float> instances_;
};

}  // namespace sky
