// The state dump's "sounds" section: every sound started in a run without a sound device
// (headless), in order, as the null device recorded it; null when a real device played or
// nothing was recorded.
#include "app/StateDump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"

namespace skyramp {
namespace {

nlohmann::json Sounds(const sky::Engine& engine) {
  const auto* system = engine.FindSystem<sky::AudioSystem>();
  const auto* device =
      system ? dynamic_cast<const sky::NullAudioDevice*>(&system->Device()) : nullptr;
  if (!device || !device->RecordsPlays()) return nullptr;
  nlohmann::json out = nlohmann::json::array();
  for (const auto& play : device->Plays())
    out.push_back({{"clip", play.clip},
                   {"voice", play.voice},
                   {"volume", play.volume},
                   {"pitch", play.pitch},
                   {"mute", play.mute},
                   {"time", play.time}});
  return out;
}

SKYRAMP_STATE_SECTION("sounds", Sounds);

}  // namespace
}  // namespace skyramp
