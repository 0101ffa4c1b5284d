/*
 * Picks the data folder: the override if one is set, otherwise SDL's per-user folder, or the
 * working folder when SDL has none.
 */
#include "engine/platform/DataPath.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace sky {
namespace {
std::string g_override;

// Empty stays empty, because DataPath() reads that as no override; a lone "/" would name the root
// folder. "saves" becomes "saves/".
std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}
}  // namespace

std::string DataPath() {
  if (!g_override.empty()) {
    std::error_code error;
    std::filesystem::create_directories(g_override, error);
    if (error) Log::Error("Data folder " + g_override + " couldn't be created: " + error.message());
    return g_override;
  }
  char* pref = SDL_GetPrefPath("skyramp", "skyramp");
  if (!pref) {
    Log::Error(std::string("No user data folder (") + SDL_GetError() +
               "); using the working folder.");
    return "./";
  }
  std::string path = WithSeparator(pref);
  SDL_free(pref);
  return path;
}

void SetDataPathOverride(const std::string& directory) {
  g_override = WithSeparator(directory);
}

const std::string& DataPathOverride() {
  return g_override;
}

}  // namespace sky
