/*
 * SDL allocates the path, so it is copied into a string and freed.
 */
#include "engine/platform/ExecutableFolder.h"

#include <SDL.h>

namespace sky {

std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string folder = base;
  SDL_free(base);
  return folder;
}

}  // namespace sky
