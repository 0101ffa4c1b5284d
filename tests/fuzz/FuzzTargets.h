#pragma once
// The fuzzed entry points: each takes any bytes and must end in a result or one error, never a
// crash, a hang, a leak or undefined behaviour. libFuzzer drives them (FuzzMain.cpp, one
// executable per target, ./fuzz.sh); CorpusReplayTest replays every file under
// tests/fuzz/corpus/<target>/ through the same functions in the normal test build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace skyramp::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
  const char* name;  // also the corpus folder and the executable (NAME_fuzz)
  Entry run;
};

int SceneFile(const std::uint8_t* data, std::size_t size);
int TemplateFile(const std::uint8_t* data, std::size_t size);
int AssetFile(const std::uint8_t* data, std::size_t size);
int InputScript(const std::uint8_t* data, std::size_t size);
int SettingsStore(const std::uint8_t* data, std::size_t size);
int StateDump(const std::uint8_t* data, std::size_t size);
int AudioClip(const std::uint8_t* data, std::size_t size);
int Manifest(const std::uint8_t* data, std::size_t size);
int ToolkitScene(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& Targets();

// A broken promise of the code under test: names it and aborts, so the fuzzer keeps the input.
void Check(bool holds, std::string_view what);

// A folder of this process's own (helpers and parallel tests share /tmp), created on first use
// and removed at exit (a crashed run's stays, with the files that crashed it).
const std::string& ScratchFolder();

// Splits fuzz input into pieces: lines, bytes and numbers taken from the front.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}
  bool Empty() const { return rest_.empty(); }
  std::uint8_t Byte();
  std::uint32_t U32();
  // Up to `limit` bytes, the count taken from the next byte.
  std::string Bytes(std::size_t limit);
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

}  // namespace skyramp::fuzz
