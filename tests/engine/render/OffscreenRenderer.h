#pragma once
// Creates the GL ES renderer on the offscreen video driver, or skips the calling test when no GL
// context can be created on this machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/GlRenderer.h"

namespace sky::test {

inline std::unique_ptr<GlRenderer> MakeOffscreenRenderer(int width, int height,
                                                         std::string* error) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  return GlRenderer::Create(options, error);
}

}  // namespace sky::test

#define SKY_OFFSCREEN_RENDERER_OR_SKIP(var, width, height)                   \
  std::string var##Error;                                                    \
  auto var = ::sky::test::MakeOffscreenRenderer(width, height, &var##Error); \
  if (!var) GTEST_SKIP() << "no GL ES 3 context can be created here: " << var##Error
