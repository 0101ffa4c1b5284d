/*
 * Carries the window's place from one run to the next. Loading only puts a floor under the stored
 * size; FitToDisplays then takes the areas from DisplayAreas and corrects size first, position
 * second. Nothing is remembered here between calls: the state is in the store and in the values
 * passed along.
 */
#include "engine/platform/WindowPlacement.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/store/SettingsStore.h"

namespace sky {
namespace {

constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kFullscreen = "WindowFullscreen";

// A window smaller than this is hard to find again; SDL would allow 1 x 1.
constexpr int kSmallest = 120;

// The right and bottom edges are exclusive, so a point where two displays meet belongs to one.
bool Holds(const DisplayArea& d, int x, int y) {
  return x >= d.x && x < d.x + d.width && y >= d.y && y < d.y + d.height;
}

}  // namespace

WindowPlacement LoadWindowPlacement(const SettingsStore& store, WindowPlacement defaults) {
  WindowPlacement p = defaults;
  p.width = std::max(kSmallest, store.GetInt(kWidth, defaults.width));
  p.height = std::max(kSmallest, store.GetInt(kHeight, defaults.height));
  // Half a position is no use: unless both keys are stored, the defaults' position stands.
  if (store.HasKey(kX) && store.HasKey(kY)) {
    p.positioned = true;
    p.x = store.GetInt(kX, 0);
    p.y = store.GetInt(kY, 0);
  }
  p.fullscreen = store.GetInt(kFullscreen, defaults.fullscreen ? 1 : 0) != 0;
  return p;
}

void SaveWindowPlacement(SettingsStore& store, const WindowPlacement& p) {
  const std::pair<const char*, int> values[] = {{kWidth, p.width},
                                                {kHeight, p.height},
                                                {kX, p.x},
                                                {kY, p.y},
                                                {kFullscreen, p.fullscreen ? 1 : 0}};
  for (const auto& [key, value] : values) {
    // Without a position x and y mean nothing; any stored earlier stay as they are.
    if (!p.positioned && (std::string_view(key) == kX || std::string_view(key) == kY)) continue;
    // Unchanged values are not written again: most runs leave the window where it was.
    if (!store.HasKey(key) || store.GetInt(key, value + 1) != value) store.SetInt(key, value);
  }
}

WindowPlacement FitToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays) {
  if (displays.empty()) return p;
  const DisplayArea* on = &displays.front();
  bool found = false;
  if (p.positioned) {
    for (const DisplayArea& d : displays) {
      if (Holds(d, p.x + p.width / 2, p.y + p.height / 2)) {
        on = &d;
        found = true;
        break;
      }
    }
  }
  // std::clamp needs low <= high, so the floor gives way on a display narrower than kSmallest: 100
  // wide gives 100.
  p.width = std::clamp(p.width, std::min(kSmallest, on->width), on->width);
  p.height = std::clamp(p.height, std::min(kSmallest, on->height), on->height);
  if (!found) {
    p.positioned = true;
    p.x = on->x + (on->width - p.width) / 2;
    p.y = on->y + (on->height - p.height) / 2;
  }
  // Relies on the size already fitting, or the upper bound would fall below the lower. At x 1500,
  // a 540 wide window on a 1920 wide display at 0 moves to 1380.
  p.x = std::clamp(p.x, on->x, on->x + on->width - p.width);
  p.y = std::clamp(p.y, on->y, on->y + on->height - p.height);
  return p;
}

std::vector<DisplayArea> DisplayAreas() {
  std::vector<DisplayArea> areas;
  // On failure the list is empty, which FitToDisplays takes as nothing to fit to.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return areas;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
      areas.push_back({r.x, r.y, r.w, r.h});
  }
  return areas;
}

}  // namespace sky
