// Any bytes as a scene file holding the toolkit's components (particle systems, breakable
// objects, trigger checks, the object pool and its stored dictionaries): a built scene or one
// error; a built scene saves, loads again and runs a few frames and a game reset.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/GameManagerBase.h"
#include "tests/fuzz/FuzzTargets.h"
#include "toolkit/PoolTypes.h"

int skyramp::fuzz::ToolkitScene(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    // Pool types of its own, so that dictionaries can name them (where the game names none).
    if (sky::EnumNames<ePoolType>::Table().empty())
      sky::EnumNames<ePoolType>::Declare(
          {{"Coins", static_cast<ePoolType>(0)}, {"Gems", static_cast<ePoolType>(1)}});
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sky::Json document;
  if (!sky::SceneFile::ParseJson(text, "fuzz.json", document)) return 0;
  GameManagerBase::ResetEvents();
  {
    sky::Engine engine;
    if (sky::SceneFile::Build(engine, document, "fuzz.json")) {
      const std::string saved = sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
      sky::Engine again;
      sky::Json reread;
      Check(bool(sky::SceneFile::ParseJson(saved, "saved.json", reread)), "a saved scene parses");
      Check(bool(sky::SceneFile::Build(again, reread, "saved.json")), "a saved scene loads again");
      engine.RunFrames(3, 0.05f);
      GameManagerBase::OnGameReset.Invoke();
      engine.RunFrames(1, 0.05f);
    }
  }
  GameManagerBase::ResetEvents();
  return 0;
}
