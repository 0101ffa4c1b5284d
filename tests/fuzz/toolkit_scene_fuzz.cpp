// libFuzzer target: any bytes as a scene file holding the toolkit's components (particle
// systems, breakable objects, trigger checks, the object pool and its stored dictionaries).
// Loading must end in a built scene or one error, never a crash, a leak or undefined
// behaviour; a built scene saves, loads again and runs a few frames.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSKYRAMP_FUZZ=ON -DSKYRAMP_TESTS=OFF \
//     -DSKYRAMP_BENCH=OFF && cmake --build build-fuzz --target toolkit_scene_fuzz
//   build-fuzz/toolkit_scene_fuzz tests/fuzz/toolkit_corpus
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/GameManagerBase.h"
#include "toolkit/PoolTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    sky::Log::SetConsoleEnabled(false);
    // Pool types of its own, so that dictionaries can name them.
    sky::EnumNames<ePoolType>::Declare(
        {{"Coins", static_cast<ePoolType>(0)}, {"Gems", static_cast<ePoolType>(1)}});
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sky::Json document;
  if (sky::SceneFile::ParseJson(text, "fuzz.json", document)) return 0;
  GameManagerBase::ResetEvents();
  sky::Engine engine;
  if (!sky::SceneFile::Build(engine, document, "fuzz.json")) {
    const std::string saved = sky::SceneFile::ToText(sky::SceneFile::WriteScene(engine));
    sky::Engine again;
    sky::Json reread;
    if (sky::SceneFile::ParseJson(saved, "saved.json", reread) ||
        sky::SceneFile::Build(again, reread, "saved.json"))
      __builtin_trap();
    engine.RunFrames(3, 0.05f);
    GameManagerBase::OnGameReset.Invoke();
    engine.RunFrames(1, 0.05f);
  }
  GameManagerBase::ResetEvents();
  return 0;
}
