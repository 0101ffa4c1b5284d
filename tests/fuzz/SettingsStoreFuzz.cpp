// Settings-store contents: any sequence of sets (ints, floats of any bit pattern, strings of any
// bytes and size, under any key), counter steps, deletes and reopenings reads back as a plain
// map of the same changes would; and any bytes as the store file open to a working store.
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <variant>

#include "engine/store/SettingsStore.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

using skyramp::fuzz::Check;
using Value = std::variant<int, float, std::string>;

void CheckMatches(const sky::SettingsStore& store, const std::map<std::string, Value>& model) {
  constexpr int kDefaultInt = -7;
  constexpr float kDefaultFloat = -7.5f;
  for (const auto& [key, value] : model) {
    Check(store.HasKey(key), "a set key is there");
    if (const int* whole = std::get_if<int>(&value)) {
      Check(store.GetInt(key, kDefaultInt) == *whole, "an int reads back");
    } else if (const float* real = std::get_if<float>(&value)) {
      const float read = store.GetFloat(key, kDefaultFloat);
      // Not a number and the infinities are no setting: they read as the default.
      Check(std::isfinite(*real) ? std::memcmp(&read, real, sizeof read) == 0 || read == *real
                                 : read == kDefaultFloat,
            "a float reads back");
    } else {
      Check(store.GetString(key, "default") == std::get<std::string>(value), "a string reads back");
    }
  }
  const auto entries = store.Entries();
  Check(entries.size() == model.size(), "as many entries as keys set");
  auto expected = model.begin();
  for (const auto& entry : entries) Check(entry.key == (expected++)->first, "entries in key order");
}

int Operations(skyramp::fuzz::Reader in, const std::string& folder) {
  auto store = sky::SettingsStore::OpenFolder(folder);
  std::map<std::string, Value> model;
  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    const std::uint8_t op = in.Byte() % 8;
    const std::string key = in.Bytes(24);
    switch (op) {
      case 0: {
        const auto value = static_cast<int>(in.U32());
        store->SetInt(key, value);
        model[key] = value;
        break;
      }
      case 1: {
        const std::uint32_t bits = in.U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        store->SetFloat(key, value);
        model[key] = value;
        break;
      }
      case 2: {
        // Sizes from empty to a megabyte, as far as the input reaches.
        const std::size_t wanted = in.U32() % (1u << 20);
        const std::size_t length = std::min(wanted, in.Rest().size());
        std::string value(in.Rest().substr(0, length));
        for (std::size_t i = 0; i < length; ++i) in.Byte();
        store->SetString(key, value);
        model[key] = value;
        break;
      }
      case 3: {
        const auto it = model.find(key);
        const int* held = it == model.end() ? nullptr : std::get_if<int>(&it->second);
        const int expected = !held ? 1 : *held == INT_MAX ? INT_MAX : *held + 1;
        Check(store->IncrementInt(key) == expected, "a counter step adds one");
        model[key] = expected;
        break;
      }
      case 4:
        store->DeleteKey(key);
        model.erase(key);
        break;
      case 5:
        if (in.Byte() % 4 == 0) {
          store->DeleteAll();
          model.clear();
        }
        break;
      default:
        store.reset();
        store = sky::SettingsStore::OpenFolder(folder);
        break;
    }
    CheckMatches(*store, model);
  }
  store.reset();
  CheckMatches(*sky::SettingsStore::OpenFolder(folder), model);
  return 0;
}

// The bytes as the store file: opened as it is, or moved aside as damaged; either way the store
// takes and keeps a change.
int AsFile(std::string_view bytes, const std::string& folder) {
  {
    std::ofstream out(folder + "/" + sky::SettingsStore::kFileName, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  auto store = sky::SettingsStore::OpenFolder(folder);
  store->SetString("fuzz", "kept");
  Check(store->GetString("fuzz") == "kept", "a change to an opened file reads back");
  store.reset();
  Check(sky::SettingsStore::OpenFolder(folder)->GetString("fuzz") == "kept",
        "a change to an opened file is kept");
  return 0;
}

}  // namespace

int skyramp::fuzz::SettingsStore(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const std::string folder = ScratchFolder() + "/store";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  Reader in(data, size);
  if (in.Byte() % 4 == 0) return AsFile(in.Rest(), folder);
  return Operations(in, folder);
}
