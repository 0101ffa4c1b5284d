// A thousand reloads of the Main scene with play in between (start, gas, parachute, steering,
// for a different number of frames each time): after every reload the scene holds and runs
// exactly what it did after the first, and the process does not grow.
#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/ControlKeys.h"
#include "app/InputScript.h"
#include "app/StateDump.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/GameManagerBase.h"

namespace skyramp {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build checks the same path for memory faults; its quarantine grows by itself,
// so neither the full count nor the size is asked of it.
constexpr int kReloads = 150;
constexpr bool kCheckResidentSize = false;
#else
constexpr int kReloads = 1000;
constexpr bool kCheckResidentSize = true;
#endif
// The size is measured from this reload to the last. The first cycles raise the resident size
// once (about 1 MB) without holding more: the heap keeps the high-water mark of the first play
// and dump while its bytes in use stay flat, and each kind of play (parachute or not, steering
// either way: six in all) first pages in its code. From then on it moves by tens of kB.
constexpr int kWarmUpReloads = 6;

// Resident set size in kB (Linux), after the allocator has handed back what it holds free.
long ResidentKb() {
  malloc_trim(0);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// Play for cycle `n`, timed from `start`: varied, so reloads land on the ramp, in flight, under
// the canopy and after landing.
std::string PlayScript(std::uint64_t start, int n) {
  const std::uint64_t length = 20 + (n * 37) % 260;
  std::ostringstream s;
  s << "frame " << start + 1 << " click Tap To Start\n";
  s << "frame " << start + 2 << " key down Space\n";
  s << "frame " << start + 2 + length / 2 << " key up Space\n";
  if (n % 3 != 0) s << "frame " << start + 3 + length / 2 << " key tap P\n";
  s << "frame " << start + 4 + length / 2 << " axes " << (n % 2 ? 0.7 : -0.4) << " 0.3\n";
  s << "frame " << start + length << " axes 0 0\n";
  return s.str();
}

TEST(Soak, ThousandReloadsLeaveNothingBehind) {
  sky::Log::SetConsoleEnabled(false);
  sky::SettingsStore::ResetCurrent();
  GameManagerBase::ResetEvents();
  // Counted, not captured: a thousand runs' lines would be growth of the test's own.
  const auto errorsBefore = sky::Log::Count(sky::LogLevel::Error);
  {
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    engine.System<sky::Input>().SetScreen(540, 960, 160);
    ControlKeys keys;
    auto& player = engine.System<InputScriptPlayer>();
    // A reload as the game asks for one: at the end of the frame it was asked in.
    auto reload = [&] {
      engine.LoadScene("Main");
      engine.RunFrame(1.0f / 60);
      engine.RunFrame(1.0f / 60);
      return StateDump::Build(engine)["counts"];
    };
    const nlohmann::json first = reload();
    ASSERT_GT(first["objects"].get<int>(), 100) << "the Main scene loaded";
    long residentAfterWarmUp = 0;
    for (int n = 1; n <= kReloads; ++n) {
      auto script = InputScript::Parse(PlayScript(engine.Time().frameCount, n), "soak");
      ASSERT_TRUE(script.Ok()) << script.Error().message;
      player.Start(std::move(*script), &keys);
      while (!player.Finished()) engine.RunFrame(1.0f / 60);
      ASSERT_EQ(player.Failure(), "") << "reload " << n;
      const nlohmann::json counts = reload();
      ASSERT_EQ(counts, first) << "after reload " << n;
      if (n == kWarmUpReloads) residentAfterWarmUp = ResidentKb();
    }
    if (kCheckResidentSize) {
      const long growth = ResidentKb() - residentAfterWarmUp;
      EXPECT_LT(growth, 1024) << "resident size grew by " << growth << " kB from reload "
                              << kWarmUpReloads << " to " << kReloads;
    }
    engine.Quit();
  }
  EXPECT_EQ(sky::Log::Count(sky::LogLevel::Error), errorsBefore) << "no error lines";
  GameManagerBase::ResetEvents();
  sky::SettingsStore::ResetCurrent();
  sky::ResourceStore::Get().Clear();
}

}  // namespace
}  // namespace skyramp
