/*
 * Checks how a remembered window placement is fitted to the displays present and how it passes
 * through the settings store. A placement holds a size, whether a position is known, that position
 * and the fullscreen flag.
 */
#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"

namespace sky {
namespace {

TEST(WindowPlacement, FitsOntoADisplayThatExists) {
  // Two side by side; the second is smaller and below the first's top.
  const std::vector<DisplayArea> displays = {{0, 0, 1920, 1080}, {1920, 200, 1280, 720}};
  struct Case {
    const char* what;
    WindowPlacement stored;
    WindowPlacement fitted;
  };
  // Centring gives x = (1920 - 540) / 2 = 690 and y = (1080 - 960) / 2 = 60. On the second display
  // the height drops from 960 to 720 and y rises from 100 to its top at 200, while x stays, as
  // 2400 + 540 is within 3200.
  const Case cases[] = {
      {"never stored: centred on the first",
       {540, 960, false, 0, 0, false},
       {540, 960, true, 690, 60, false}},
      {"inside the first: unchanged",
       {540, 960, true, 100, 50, true},
       {540, 960, true, 100, 50, true}},
      {"on the second: kept there, pulled inside it",
       {540, 960, true, 2400, 100, false},
       {540, 720, true, 2400, 200, false}},
      {"on a display unplugged since: centred on the first",
       {540, 960, true, 5000, 3000, false},
       {540, 960, true, 690, 60, false}},
      {"larger than its display: as large as it",
       {4000, 3000, true, 10, 10, false},
       {1920, 1080, true, 0, 0, false}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToDisplays(c.stored, displays), c.fitted) << c.what;
  EXPECT_EQ(FitToDisplays(cases[2].stored, {}), cases[2].stored) << "no display to go by";
}

TEST(WindowPlacement, KeptInTheSettingsStore) {
  auto store = SettingsStore::InMemory();
  const WindowPlacement defaults;
  EXPECT_EQ(LoadWindowPlacement(*store, defaults), defaults);
  // The negative x must survive storing, since displays can lie left of the origin.
  const WindowPlacement moved{800, 600, true, -40, 30, true};
  SaveWindowPlacement(*store, moved);
  EXPECT_EQ(LoadWindowPlacement(*store, defaults), moved);
  EXPECT_EQ(store->GetInt("WindowX"), -40);
  EXPECT_EQ(store->GetInt("WindowFullscreen"), 1);
  // A stored size too small to find the window again is raised.
  store->SetInt("WindowWidth", 3);
  EXPECT_EQ(LoadWindowPlacement(*store, defaults).width, 120);
}

}  // namespace
}  // namespace sky
