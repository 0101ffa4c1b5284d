#pragma once
// The drawing backend behind the render system: the GL ES renderer, or the null renderer that
// draws nothing (headless runs, tests).
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace sky {

class Engine;

// What one frame cost the GPU.
struct RenderStats {
  int drawCalls = 0;        // the 3D scene: sky, shadow pass and colour passes
  int shadowDrawCalls = 0;  // of drawCalls, the shadow pass
  int uiDrawCalls = 0;      // canvases and overlay, counted apart
  int triangles = 0;        // scene and UI
  int stateChanges = 0;     // program, texture, vertex array, framebuffer and blend/depth switches
  int uploads = 0;          // meshes and textures sent to the GPU this frame
  int culled = 0;           // meshes left out of the colour or shadow pass: wholly outside its view
};

// The frame's UI as the render system offers it to a backend, which takes what it draws.
class UiPass {
 public:
  // Canvases, canvas sources, the overlay pass and overlay sources for a surface of this size.
  virtual const UiDrawList& Build(int width, int height) = 0;
  // Only the overlay pass (its hooks run even when nothing is drawn); the list stays empty.
  virtual const UiDrawList& HooksOnly() = 0;

 protected:
  ~UiPass() = default;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // The UI this backend draws this frame.
  virtual const UiDrawList& CollectUi(UiPass& pass) { return pass.Build(Width(), Height()); }
  // Size of the drawing surface in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Draws the main camera's view of the scene, then the UI list on top.
  virtual void Render(const Engine& engine, const UiDrawList& ui) = 0;
  // Shows the finished frame (a window swap; nothing offscreen).
  virtual void Present() {}
  // Returns once everything sent so far has been drawn.
  virtual void Finish() {}
  // The last rendered frame, rows top to bottom; false when there is none.
  virtual bool ReadPixels(Bitmap& out) = 0;
  // Why ReadPixels found nothing, for the error a caller reports.
  virtual std::string_view NoPixelsReason() const { return "frame is empty"; }
  virtual const RenderStats& Stats() const = 0;
};

class NullRenderer : public Renderer {
 public:
  NullRenderer(int width = 540, int height = 960) : width_(width), height_(height) {}
  // Nothing is drawn, so the canvases are not built; the overlay hooks run headless too.
  const UiDrawList& CollectUi(UiPass& pass) override { return pass.HooksOnly(); }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetSize(int width, int height) { width_ = width, height_ = height; }
  void Render(const Engine&, const UiDrawList& ui) override {
    ++frames_;
    lastUiItems_ = ui.Items().size();
  }
  bool ReadPixels(Bitmap&) override { return false; }
  std::string_view NoPixelsReason() const override { return "null renderer draws nothing"; }
  const RenderStats& Stats() const override { return stats_; }
  int Frames() const { return frames_; }
  std::size_t LastUiItemCount() const { return lastUiItems_; }

 private:
  int width_, height_;
  int frames_ = 0;
  std::size_t lastUiItems_ = 0;
  RenderStats stats_;
};

}  // namespace sky
