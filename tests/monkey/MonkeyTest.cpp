// Random taps, drags, keys and pad input on the Main scene, every screen opened in turn, from a
// fixed seed per part (100,000 frames in all): no crash, no sanitizer report, no error line.
// A failing part names its seed; the same seed plays the same input again.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/GameManagerBase.h"
#include "framework/MenuManagerBase.h"

namespace {

// At 60 frames a second, one part plays nearly seven minutes of game time.
constexpr int kFramesPerPart = 25000;
constexpr int kWidth = 540, kHeight = 960;
const char* const kScreens[] = {"Screen_Welcome",       "Screen_MainMenu",
                                "Screen_Game",          "Screen_Settings",
                                "Screen_LevelComplete", "Screen_LevelCompleted",
                                "Screen_LevelFailed",   "Screen_LevelFailedwithRevive"};

// The parameter is the seed, so each seed runs and fails as a test of its own.
class Monkey : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Monkey, RandomInputOnEveryScreenBreaksNothing) {
  const std::uint32_t seed = GetParam();
  const std::string replay = "monkey seed " + std::to_string(seed);
  sky::Log::SetConsoleEnabled(false);
  sky::SettingsStore::ResetCurrent();
  GameManagerBase::ResetEvents();
  // The engine's generator and the local one both start from the seed; with either left out, a
  // replay would differ.
  sky::Random::Seed(seed);
  std::mt19937 random(seed);
  // True for percent values out of 100: 3 accepts 0, 1 and 2. Each call uses up a draw, so adding
  // or reordering calls changes the input that a seed plays.
  auto chance = [&](int percent) { return int(random() % 100) < percent; };
  auto anywhere = [&] { return sky::Vec2(float(random() % kWidth), float(random() % kHeight)); };
  // The count may already include errors of earlier tests, so only the difference is judged.
  const auto errorsBefore = sky::Log::Count(sky::LogLevel::Error);
  {
    // Lives in an inner block, so errors logged while the engine is torn down are counted too.
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    sky::Input& input = engine.System<sky::Input>();
    input.SetScreen(kWidth, kHeight, 160);
    ASSERT_TRUE(engine.LoadSceneNow("Main")) << replay;
    input.SetGamepadConnected(true);
    bool fingerDown = false, mouseDown = false;
    sky::Vec2 finger{0, 0};
    int screen = 0;
    for (int frame = 0; frame < kFramesPerPart; ++frame) {
      // Ten switches per part over eight screens: each opens at least once and the first two come
      // round again.
      if (frame % 2500 == 0) {
        if (auto* menus = MenuManagerBase::Instance()) {
          menus->CloseAll();
          menus->OpenMenuScreen(kScreens[screen++ % std::size(kScreens)]);
        }
      }
      if (chance(3)) {  // a tap or the end of a drag
        const auto kind =
            fingerDown ? sky::PointerSample::Kind::Up : sky::PointerSample::Kind::Down;
        // A lift happens where the finger last was; a new touch starts at a random point.
        finger = fingerDown ? finger : anywhere();
        input.FeedTouch(0, kind, finger);
        fingerDown = !fingerDown;
      } else if (fingerDown && chance(40)) {  // a drag
        // Moves up to 30 pixels each way on both axes without clamping, so a drag can leave the
        // screen.
        finger += sky::Vec2(float(int(random() % 61) - 30), float(int(random() % 61) - 30));
        input.FeedTouch(0, sky::PointerSample::Kind::Move, finger);
      }
      if (chance(1)) {
        mouseDown = !mouseDown;
        input.FeedMouseButton(mouseDown, anywhere());
      }
      // Adding 1 skips the key with value 0 and keeps the result below Count.
      if (chance(2)) input.FeedKey(sky::Key(1 + random() % (int(sky::Key::Count) - 1)), chance(50));
      // Axis values run from -1 to 1 in steps of 0.01.
      if (chance(2))
        input.FeedGamepadAxis(sky::GamepadAxis(random() % int(sky::GamepadAxis::Count)),
                              float(int(random() % 201) - 100) / 100);
      if (chance(1))
        input.FeedGamepadButton(sky::GamepadButton(random() % int(sky::GamepadButton::Count)),
                                chance(50));
      engine.RunFrame(1.0f / 60);
    }
    engine.Quit();
  }
  EXPECT_EQ(sky::Log::Count(sky::LogLevel::Error), errorsBefore)
      << replay << ": error lines were logged";
  // Events, settings and resources are global and outlive the engine, so they are reset for the
  // next part.
  GameManagerBase::ResetEvents();
  sky::SettingsStore::ResetCurrent();
  sky::ResourceStore::Get().Clear();
}

INSTANTIATE_TEST_SUITE_P(Seeds, Monkey, ::testing::Values(11u, 23u, 37u, 41u));

}  // namespace
