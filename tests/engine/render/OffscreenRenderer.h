#pragma once
// Creates the GL ES renderer on the offscreen video driver, or skips the calling test when no GL
// context can be created on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/GlRenderer.h"

namespace sky::test {

inline Result<std::unique_ptr<GlRenderer>> MakeOffscreenRenderer(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  return GlRenderer::Create(options);
}

}  // namespace sky::test

#define SKY_OFFSCREEN_RENDERER_OR_SKIP(var, width, height)                                   \
  auto var##Made = ::sky::test::MakeOffscreenRenderer(width, height);                        \
  if (!var##Made)                                                                            \
    GTEST_SKIP() << "no GL ES 3 context can be created here: " << var##Made.Error().message; \
  std::unique_ptr<::sky::GlRenderer> var = std::move(*var##Made)
