// One libFuzzer executable per target: SKYRAMP_FUZZ_TARGET names it in the target table.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "tests/fuzz/FuzzTargets.h"

namespace {

skyramp::fuzz::Entry FindEntry() {
  for (const auto& target : skyramp::fuzz::Targets())
    if (std::strcmp(target.name, SKYRAMP_FUZZ_TARGET) == 0) return target.run;
  skyramp::fuzz::Check(false, "no fuzz target " SKYRAMP_FUZZ_TARGET);
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const skyramp::fuzz::Entry entry = (sky::Log::SetConsoleEnabled(false), FindEntry());
  return entry(data, size);
}
