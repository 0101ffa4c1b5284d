#pragma once
// The OpenGL ES 3.0 renderer: draws into its own framebuffer at the window's drawable size
// (so a screenshot can always read the frame back), then copies it to the window unless it
// runs offscreen. Meshes and textures are uploaded on first use and again whenever their
// version changes.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

namespace sky {

class Mesh;
class Material;

class GlRenderer : public Renderer {
 public:
  // An error when no window or GL ES 3 context can be created.
  static Result<std::unique_ptr<GlRenderer>> Create(const WindowOptions& options);
  ~GlRenderer() override;

  // The window's drawable size now, so a frame after a resize lays out its UI at the new size.
  int Width() const override;
  int Height() const override;
  void Render(const Engine& engine, const UiDrawList& ui) override;
  void Present() override;
  bool ReadPixels(Bitmap& out) override;
  const RenderStats& Stats() const override { return stats_; }

  GlWindow& Window() { return *window_; }
  std::string Description() const;  // GL version and renderer strings

 private:
  struct GpuMesh;
  struct GpuTexture;
  explicit GlRenderer(std::unique_ptr<GlWindow> window);
  Result<void> Init();
  void EnsureTarget();
  void DrawScene(const Engine& engine);
  void DrawUi(const UiDrawList& ui);
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  unsigned TextureHandle(const std::shared_ptr<Texture>& texture);
  void SweepCaches();

  std::unique_ptr<GlWindow> window_;
  int width_ = 0, height_ = 0;
  unsigned fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
  int fboWidth_ = 0, fboHeight_ = 0;
  unsigned sceneProgram_ = 0, uiProgram_ = 0;
  unsigned uiVao_ = 0, uiVbo_ = 0;
  unsigned whiteTexture_ = 0;
  bool hasFrame_ = false;
  std::uint64_t frame_ = 0;
  RenderStats stats_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
  TextRasterizer text_;
  std::vector<float> uiVertices_;
};

}  // namespace sky
