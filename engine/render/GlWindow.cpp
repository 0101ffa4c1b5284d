#include "engine/render/GlWindow.h"

#include <SDL.h>

#include <cstring>
#include <string>

namespace sky {

namespace {

Error SdlError(const std::string& what) {
  return Error{what + ": " + SDL_GetError()};
}

}  // namespace

Result<void> GlWindow::LoadDriver() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return SdlError("cannot start SDL video");
  // Before the library is loaded: SDL picks it by the profile asked for, and would load the
  // desktop GL one (never used) for any other.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // we draw into our own framebuffer
  // One extra hold on the GL library for the whole process: SDL unloads it with the last GL
  // window otherwise, and loading the driver again for every window (tests open many) is slow.
  static const bool glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)glLibraryHeld;
  return {};
}

Result<std::unique_ptr<GlWindow>> GlWindow::Create(const WindowOptions& options) {
  if (Result<void> loaded = LoadDriver(); !loaded) return loaded.Error();
  std::unique_ptr<GlWindow> window(new GlWindow());
  const char* driver = SDL_GetCurrentVideoDriver();
  window->hidden_ = options.hidden;
  const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;

  // The context's attributes were set by LoadDriver.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden || offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = options.x.value_or(SDL_WINDOWPOS_CENTERED);
  const int y = options.y.value_or(SDL_WINDOWPOS_CENTERED);
  window->window_ =
      SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
  if (!window->window_) return SdlError("cannot create a window");
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) return SdlError("cannot create an OpenGL ES 3.0 context");
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return window;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // The video subsystem stays up for the rest of the process, for the same reason as the GL
  // library hold above.
}

void GlWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}
void GlWindow::WindowSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}
void GlWindow::MakeCurrent() {
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}
void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}
std::uint32_t GlWindow::Id() const {
  return SDL_GetWindowID(window_);
}

}  // namespace sky
