/*
 * Holds what the fuzz targets share: the table that names them, the failing check, a scratch
 * folder and the input reader. A driver picks an entry from the table and hands it raw bytes.
 * Reader consumes from the front and gives zeros or shorter strings once the input runs out.
 */
#include "tests/fuzz/FuzzTargets.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace skyramp::fuzz {

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"scene_file", SceneFile},         {"template_file", TemplateFile},
      {"asset_file", AssetFile},         {"input_script", InputScript},
      {"settings_store", SettingsStore}, {"state_dump", StateDump},
      {"audio_clip", AudioClip},         {"manifest", Manifest},
      {"toolkit_scene", ToolkitScene},
  };
  return targets;
}

void Check(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

const std::string& ScratchFolder() {
  struct Folder {
    std::string path;
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder = [] {
    const auto path =
        std::filesystem::temp_directory_path() / ("skyramp-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    // Returned without a temporary, whose destructor would delete the folder at once.
    return Folder{path.string()};
  }();
  return folder.path;
}

std::uint8_t Reader::Byte() {
  if (rest_.empty()) return 0;
  const auto b = static_cast<std::uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return b;
}

std::uint32_t Reader::U32() {
  std::uint32_t value = 0;
  // The first byte is the highest, and missing ones count as 0: 01 02 alone gives 0x01020000.
  for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
  return value;
}

std::string Reader::Bytes(std::size_t limit) {
  // With a limit of 8, a byte of 20 asks for 20 % 9 = 2 bytes.
  const std::size_t wanted = Byte() % (limit + 1);  // read before the size is taken
  const std::size_t n = std::min(wanted, rest_.size());
  std::string out(rest_.substr(0, n));
  rest_.remove_prefix(n);
  return out;
}

}  // namespace skyramp::fuzz
