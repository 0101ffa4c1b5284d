// Any bytes as an input script against the Main scene: parsing ends in a script or one
// "FILE:LINE: reason"; a script whose targets the scene has plays as a headless run would (its
// seed, screen and frame times) for up to ten seconds of frames, failing (if at all) with a
// reason, never a crash.
#include <algorithm>
#include <string>
#include <vector>

#include "app/ControlKeys.h"
#include "app/InputScript.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/GameManagerBase.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

// The Main scene read once: parsing its file would take half of every run.
sky::Engine::SceneSourceResult LoadMain(sky::Engine& engine, const std::string& name) {
  static const std::string file = sky::AssetPaths::SceneFile("Main");
  static const sky::Json document = [] {
    sky::Json read;
    skyramp::fuzz::Check(bool(sky::SceneFile::ReadJson(file, read)), "the Main scene reads");
    return read;
  }();
  if (name != "Main") return sky::Engine::SceneSourceResult::NotMine;
  return sky::SceneFile::Build(engine, document, file) ? sky::Engine::SceneSourceResult::Loaded
                                                       : sky::Engine::SceneSourceResult::Failed;
}

}  // namespace

int skyramp::fuzz::InputScript(const std::uint8_t* data, std::size_t size) {
  constexpr int kMaxFrames = 600;
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto script = skyramp::InputScript::Parse(text, "fuzz.txt");
  if (!script) {
    Check(script.Error().message.starts_with("fuzz.txt:"), "a parse error names the file");
    return 0;
  }
  sky::SettingsStore::ResetCurrent();
  GameManagerBase::ResetEvents();
  // Every run from the same seed, so that a finding replays as it was found.
  sky::Random::Seed(script->seed.value_or(12345));
  {
    sky::Engine engine;
    engine.AddSceneSource(LoadMain);
    sky::InstallJsonAssets(engine);
    const ScriptScreen screen = script->screen.value_or(ScriptScreen{540, 960, 160});
    engine.System<sky::Input>().SetScreen(screen.width, screen.height, screen.dpi);
    Check(engine.LoadSceneNow("Main"), "the Main scene loads");
    if (auto checked = script->CheckTargets(engine)) {
      // A recording's frames run for as long as it has frame times, as a headless replay does.
      const std::vector<float> frameTimes(
          script->frameTimes.begin(),
          script->frameTimes.begin() +
              std::min<std::size_t>(script->frameTimes.size(), kMaxFrames));
      ControlKeys keys;
      auto& player = engine.System<InputScriptPlayer>();
      player.Start(std::move(*script), &keys);
      for (std::size_t frame = 0; frame < kMaxFrames && !engine.QuitRequested() &&
                                  (!player.Finished() || frame < frameTimes.size());
           ++frame)
        engine.RunFrame(frame < frameTimes.size() ? frameTimes[frame] : 1.0f / 60);
      Check(player.Failure().empty() || player.Failure().starts_with("fuzz.txt:"),
            "a failed action names the script line");
    } else {
      Check(checked.Error().message.starts_with("fuzz.txt:"),
            "a missing target names the script line");
    }
    engine.Quit();
  }
  GameManagerBase::ResetEvents();
  sky::SettingsStore::ResetCurrent();
  sky::ResourceStore::Get().Clear();
  return 0;
}
