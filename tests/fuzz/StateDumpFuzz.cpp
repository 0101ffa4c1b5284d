// The state dump writer on whatever the game holds: settings keys and values of any bytes,
// objects of any name. The written file is always one valid JSON document (no key twice), and
// text that was valid UTF-8 comes back unchanged.
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "app/StateDump.h"
#include "engine/assets/Json.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

bool IsUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace

int skyramp::fuzz::StateDump(const std::uint8_t* data, std::size_t size) {
  sky::SettingsStore::ResetCurrent();
  sky::SettingsStore& store = sky::SettingsStore::Current();
  Reader in(data, size);
  std::map<std::string, std::optional<std::string>> strings;  // the last set of each key
  {
    sky::Engine engine;
    while (!in.Empty()) {
      const std::uint8_t op = in.Byte() % 4;
      const std::string key = in.Bytes(32);
      if (op == 0) {
        engine.CreateObject(key);
      } else if (op == 1) {
        store.SetInt(key, static_cast<int>(in.U32()));
        strings[key].reset();
      } else {
        const std::string value = in.Bytes(64);
        store.SetString(key, value);
        strings[key] = value;
      }
    }
    const std::string path = ScratchFolder() + "/dump.json";
    Check(skyramp::StateDump::Write(path, engine).Ok(), "the dump is written");
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    sky::Json dump;
    Check(sky::json::Parse(text, dump).Ok(), "the dump is one valid JSON document");
    Check(dump.contains("settings") && dump["settings"].is_object(), "the dump has the settings");
    for (const auto& [key, value] : strings) {
      if (!value || !IsUtf8(key) || !IsUtf8(*value)) continue;
      Check(dump["settings"].contains(key) && dump["settings"][key] == *value,
            "a UTF-8 setting is written unchanged");
    }
  }
  sky::SettingsStore::ResetCurrent();
  return 0;
}
