#pragma once
// An SDL2 window with an OpenGL ES 3.0 context. Under SDL_VIDEODRIVER=offscreen the window is
// never shown and the context renders through EGL with no display.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"

struct SDL_Window;

namespace sky {

struct WindowOptions {
  std::string title = "Skyramp";
  int width = 540;
  int height = 960;
  bool hidden = false;
  bool resizable = true;
  bool vsync = false;       // frames are paced by the app loop
  std::optional<int> x, y;  // none: centred
  bool fullscreen = false;  // on the desktop's resolution
};

class GlWindow {
 public:
  // An error when no video driver or GL ES 3 context is available.
  static Result<std::unique_ptr<GlWindow>> Create(const WindowOptions& options);
  // Starts SDL's video and loads the GL driver (the slowest part of opening a window), once per
  // process; Create does it too. An error when either fails.
  static Result<void> LoadDriver();
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  void MakeCurrent();
  void Swap();
  // Asked for hidden (a headless screenshot's renderer): nothing is ever presented. The offscreen
  // driver's windows are never shown either, but a window run still presents to their surface.
  bool IsHidden() const { return hidden_; }
  std::uint32_t Id() const;
  SDL_Window* Handle() const { return window_; }

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool hidden_ = false;
};

}  // namespace sky
