#include "app/StateDump.h"

#include <map>

#include "engine/assets/EnumNames.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystems.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/RoutineSystem.h"
#include "engine/tween/TweenSystem.h"
#include "framework/GameManagerBase.h"
#include "framework/MenuManagerBase.h"
#include "framework/StorageManagerBase.h"

namespace skyramp {
namespace {

using nlohmann::json;

// A settings key as the dump writes it: U+FFFD for each byte that is not UTF-8, and made unique
// (" #2", ...), since two keys that differ only in such bytes would read the same; keys that are
// UTF-8 are placed first and keep their own text.
std::string ReplacedKey(const std::string& key, const json& written) {
  const std::string text =
      json::parse(json(key).dump(-1, ' ', false, json::error_handler_t::replace))
          .get<std::string>();
  std::string unique = text;
  for (int n = 2; written.contains(unique); ++n) unique = text + " #" + std::to_string(n);
  return unique;
}

bool IsUtf8(const std::string& text) {
  try {
    (void)json(text).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

json SettingValue(const sky::SettingsStore::Entry& e) {
  switch (e.type) {
    case sky::SettingsStore::Entry::Type::Int:
      return e.intValue;
    case sky::SettingsStore::Entry::Type::Float:
      return e.floatValue;
    case sky::SettingsStore::Entry::Type::String:
      break;
  }
  return e.stringValue;
}

json Settings(const sky::Engine&) {
  json out = json::object();
  const auto entries = sky::SettingsStore::Current().Entries();
  for (const auto& e : entries)
    if (IsUtf8(e.key)) out[e.key] = SettingValue(e);
  for (const auto& e : entries)
    if (!IsUtf8(e.key)) out[ReplacedKey(e.key, out)] = SettingValue(e);
  return out;
}

json LogCounts(const sky::Engine&) {
  json out = json::object();
  for (sky::LogLevel level :
       {sky::LogLevel::Debug, sky::LogLevel::Info, sky::LogLevel::Warning, sky::LogLevel::Error})
    out[sky::Log::LevelName(level)] = sky::Log::Count(level);
  return out;
}

// The state's name ("Playing"), or its number when the enumeration has no name table.
json GameState(const sky::Engine& engine) {
  const auto* game = engine.FindFirst<GameManagerBase>(true);
  if (!game) return nullptr;
  if (const std::string* name = sky::EnumNames<eGameState>::NameOf(game->GameState)) return *name;
  static const char* const kNames[] = {"Idle",     "Playing",  "Paused",     "GamePreOver",
                                       "GameOver", "Finished", "IsReloading"};
  const int value = static_cast<int>(game->GameState);
  return value >= 0 && value < 7 ? json(kNames[value]) : json(value);
}

json CurrentLevel(const sky::Engine& engine) {
  const auto* storage = engine.FindFirst<StorageManagerBase>(true);
  return storage ? json(storage->GetCurrentLevel()) : json(nullptr);
}

json OpenedScreens(const sky::Engine& engine) {
  const auto* menus = engine.FindFirst<MenuManagerBase>(true);
  json out = json::array();
  if (menus)
    for (const std::string& name : menus->GetOpenedScreens()) out.push_back(name);
  return out;
}

// What a scene holds and has running: each must come back to its first value after a reload.
json Counts(const sky::Engine& engine) {
  std::size_t components = 0;
  engine.ForEachObject([&](sky::SceneObject& object) { components += object.Components().size(); });
  const auto* tweens = engine.FindSystem<sky::TweenSystem>();
  const auto* routines = engine.FindSystem<sky::RoutineSystem>();
  const auto* audio = engine.FindSystem<sky::AudioSystem>();
  std::size_t particles = 0;
  if (const auto* systems = engine.FindSystem<sky::ParticleSystems>())
    for (const sky::ParticleSystem* system : systems->Systems())
      particles += system->ParticleCount();
  return {{"objects", engine.ObjectCount()},
          {"components", components},
          {"listeners", sky::LiveEventListenerCount()},
          {"tweens", tweens ? tweens->Count() : 0},
          {"routines", routines ? routines->Count() : 0},
          {"audioSources", audio ? audio->SourceCount() : 0},
          {"particles", particles}};
}

using Sections = std::map<std::string, StateDump::Section>;

Sections BuiltIn() {
  Sections s;
  s["version"] = [](const sky::Engine&) { return json(SKYRAMP_VERSION); };
  s["scene"] = [](const sky::Engine& e) { return json(e.ActiveSceneName()); };
  s["frame"] = [](const sky::Engine& e) { return json(e.Time().frameCount); };
  s["time"] = [](const sky::Engine& e) { return json(e.Time().time); };
  s["unscaledTime"] = [](const sky::Engine& e) { return json(e.Time().unscaledTime); };
  s["timeScale"] = [](const sky::Engine& e) { return json(e.Time().timeScale); };
  s["settings"] = Settings;
  s["log"] = LogCounts;
  s["gameState"] = GameState;
  s["currentLevel"] = CurrentLevel;
  s["openedScreens"] = OpenedScreens;
  s["counts"] = Counts;
  return s;
}

Sections& Standing() {
  static Sections sections = BuiltIn();
  return sections;
}

Sections& All() {
  static Sections sections = Standing();
  return sections;
}

}  // namespace

void StateDump::Register(const std::string& key, Section section) {
  All()[key] = std::move(section);
}
void StateDump::Unregister(const std::string& key) {
  All().erase(key);
}
bool StateDump::RegisterStanding(const std::string& key, Section section) {
  Standing()[key] = section;
  All()[key] = std::move(section);
  return true;
}
void StateDump::ResetSections() {
  All() = Standing();
}

nlohmann::json StateDump::Build(const sky::Engine& engine) {
  json out = json::object();
  for (const auto& [key, section] : All()) {
    // A failing section is reported and left null; the rest of the dump still counts.
    try {
      out[key] = section(engine);
    } catch (const std::exception& e) {
      sky::Log::Error("State dump: section '" + key + "' failed: " + e.what());
      out[key] = nullptr;
    }
  }
  return out;
}

sky::Result<void> StateDump::Write(const std::string& path, const sky::Engine& engine) {
  // Settings keys and values are whatever the store holds: text that is not UTF-8 is written
  // with U+FFFD for each bad byte, so the dump stays valid JSON.
  const std::string text =
      Build(engine).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return sky::WriteWholeFile(path, text, "the state dump");
}

}  // namespace skyramp
