/*
 * Draws the game icon and hands it to SDL as the window's icon.
 */
#include "app/WindowIcon.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/GameIcon.h"

namespace skyramp {

// The desktop entry names the same icon.
void SetWindowIcon(SDL_Window* window) {
  constexpr int kSize = 64;
  std::vector<std::uint8_t> pixels = DrawGameIcon(kSize);
  // The surface borrows the pixels, so the vector must outlive it; one row is 64 * 4 = 256 bytes.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace skyramp
