// Any bytes as an input script against the Main scene: parsing ends in a script or one
// "FILE:LINE: reason"; a script whose targets the scene has plays for up to ten seconds of
// frames, failing (if at all) with a reason, never a crash.
#include "app/ControlKeys.h"
#include "app/InputScript.h"
#include "engine/assets/JsonAssets.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Input.h"
#include "framework/GameManagerBase.h"
#include "tests/fuzz/FuzzTargets.h"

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
  {
    sky::Engine engine;
    sky::InstallJsonAssets(engine);
    engine.System<sky::Input>().SetScreen(540, 960, 160);
    Check(engine.LoadSceneNow("Main"), "the Main scene loads");
    if (const auto checked = script->CheckTargets(engine); checked) {
      ControlKeys keys;
      auto& player = engine.System<InputScriptPlayer>();
      player.Start(std::move(*script), &keys);
      for (int frame = 0; frame < kMaxFrames && !player.Finished() && !engine.QuitRequested();
           ++frame)
        engine.RunFrame(1.0f / 60);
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
