// Any bytes as an audio clip file: loading ends in a clip or in one error line and a silent
// clip. (libsndfile 1.2.0 leaks its Vorbis decoder state on some malformed Ogg files, a
// truncated one among them: ./fuzz.sh suppresses that one leak (lsan.supp), and the corpus
// holds no such file, as the sanitizer build's replay checks leaks.)
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzTargets.h"

int skyramp::fuzz::AudioClip(const std::uint8_t* data, std::size_t size) {
  const std::string file = ScratchFolder() + "/clip.ogg";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const auto clip = sky::AudioClip::FromFile(file);
  Check(clip->IsSilent() || clip->IsStreamed() ||
            clip->Samples().size() == std::size_t(clip->Frames() * clip->Channels()),
        "a loaded clip holds every sample");
  return 0;
}
