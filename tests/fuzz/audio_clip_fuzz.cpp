// libFuzzer target: any bytes as an audio clip file. Loading must end in a clip or in one error
// line and a silent clip, never a crash, a leak or undefined behaviour.
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DSKYRAMP_FUZZ=ON -DSKYRAMP_TESTS=OFF \
//     -DSKYRAMP_BENCH=OFF && cmake --build build-fuzz --target audio_clip_fuzz
//   ASAN_OPTIONS=detect_leaks=0 build-fuzz/audio_clip_fuzz -detect_leaks=0 assets/Resources/Audio
// (libsndfile 1.2.0 leaks its Vorbis decoder state on some malformed Ogg files.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = "/tmp/skyramp_audio_fuzz_" + std::to_string(::getpid()) + ".ogg";
  sky::Log::SetConsoleEnabled(false);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const auto clip = sky::AudioClip::FromFile(file);
  if (!clip->IsSilent() && !clip->IsStreamed() &&
      clip->Samples().size() != std::size_t(clip->Frames() * clip->Channels()))
    __builtin_trap();
  return 0;
}
