#pragma once
// Where the game's window was: size and position in screen coordinates, and whether it was
// fullscreen. Kept in the settings store, so the next launch opens the window where it was left,
// moved onto a display that still exists.
#include <vector>

namespace sky {

class SettingsStore;

struct WindowPlacement {
  int width = 540;
  int height = 960;
  bool positioned = false;  // false: centred on the first display
  int x = 0;
  int y = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct DisplayArea {
  int x, y, width, height;
};

// The stored placement; what is not stored keeps `defaults`.
WindowPlacement LoadWindowPlacement(const SettingsStore& store, WindowPlacement defaults);
void SaveWindowPlacement(SettingsStore& store, const WindowPlacement& placement);

// On the display holding the window's centre (else the first, centred), no larger than it and
// wholly inside it. Unchanged when there is no display to go by.
WindowPlacement FitToDisplays(WindowPlacement placement, const std::vector<DisplayArea>& displays);

// The usable areas of the connected displays (starts the video subsystem when needed).
std::vector<DisplayArea> DisplayAreas();

}  // namespace sky
