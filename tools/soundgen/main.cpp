// Writes the game's sound clips (OGG/Vorbis) into a folder, the same bytes on every run:
//   skyramp_soundgen assets/Resources/Audio [--wav]
// --wav also writes each clip as a WAV file beside it, for listening and level checks.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Music.h"
#include "tools/soundgen/OggSerial.h"

namespace {

using soundgen::Buffer;

constexpr float kPeak = 0.95f;

// Interleaves the channels, scales them to the common peak and writes them through libsndfile. The
// list must not be empty, and no channel may be shorter than the first, whose length sets the
// frame count.
bool Write(const std::string& file, int format, const std::vector<const Buffer*>& channels,
           double quality) {
  SF_INFO info{};
  info.samplerate = soundgen::kRate;
  info.channels = int(channels.size());
  info.format = format;
  SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
  if (!out) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(), sf_strerror(nullptr));
    return false;
  }
  if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG)
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  const std::size_t frames = channels[0]->size();
  std::vector<float> interleaved(frames * channels.size());
  float peak = 0;
  for (std::size_t i = 0; i < frames; ++i)
    for (std::size_t c = 0; c < channels.size(); ++c) {
      // In stereo the right sample of frame 3 lands at 3 * 2 + 1 = 7.
      interleaved[i * channels.size() + c] = (*channels[c])[i];
      // One peak is taken over all channels, so a single gain keeps the stereo balance: a peak of
      // 0.5 gives a gain of 1.9. A silent clip leaves it at 0 and is written unscaled.
      peak = std::max(peak, std::fabs((*channels[c])[i]));
    }
  // Every clip peaks just under full scale, so the mix is set by the sources' volumes alone.
  if (peak > 0)
    for (float& sample : interleaved) sample *= kPeak / peak;
  const bool ok =
      sf_writef_float(out, interleaved.data(), sf_count_t(frames)) == sf_count_t(frames);
  // The file must be complete on disk before returning, because Save has it reopened by name to
  // change the serial.
  sf_close(out);
  if (!ok) std::fprintf(stderr, "%s: could not write every frame\n", file.c_str());
  return ok;
}

bool Save(const std::string& folder, const std::string& name,
          const std::vector<const Buffer*>& channels, double quality, bool wav) {
  const std::string ogg = folder + "/" + name + ".ogg";
  bool ok = Write(ogg, SF_FORMAT_OGG | SF_FORMAT_VORBIS, channels, quality);
  if (ok && !soundgen::FixOggSerial(ogg, 0x536b7952)) {
    std::fprintf(stderr, "%s: not the Ogg file just written\n", ogg.c_str());
    ok = false;
  }
  // Write stands to the left of && so that the WAV is still attempted after the Ogg file failed.
  // The quality of 0 has no effect here, as it is passed on for Ogg only.
  if (wav)
    ok = Write(folder + "/" + name + ".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, 0) && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 means that the folder argument is missing, 1 that at least one clip failed.
  if (argc < 2) {
    std::fprintf(stderr, "usage: skyramp_soundgen FOLDER [--wav]\n");
    return 2;
  }
  const std::string folder = argv[1];
  // Recognised only directly after the folder.
  const bool wav = argc > 2 && std::string(argv[2]) == "--wav";
  using soundgen::Cheers;
  // Each name becomes a file name without its extension, and its maker runs only when the loop
  // reaches it. Cheers takes an argument, so lambdas fix it to fit the common signature.
  const std::vector<std::pair<std::string, std::function<Buffer()>>> effects = {
      {"UIClick", soundgen::UiClick},
      {"EngineLoop", soundgen::EngineLoop},
      {"Wind", soundgen::WindLoop},
      {"ParachuteOpen", soundgen::ParachuteOpen},
      {"ParachuteClose", soundgen::ParachuteClose},
      {"LandingThud", soundgen::LandingThud},
      {"ScoreChime", soundgen::ScoreChime},
      {"LevelComplete", soundgen::LevelComplete},
      {"LevelFailed", soundgen::LevelFailed},
      {"Cheers1", [] { return Cheers(71); }},
      {"Cheers2", [] { return Cheers(73); }},
  };
  bool ok = true;
  for (const auto& [name, make] : effects) {
    const Buffer mono = make();
    // Save is called before ok is tested, so one failed clip does not keep the later ones from
    // being written.
    ok = Save(folder, name, {&mono}, 0.5, wav) && ok;
  }
  const soundgen::Stereo music = soundgen::MusicLoop();
  ok = Save(folder, "Music", {&music.left, &music.right}, 0.5, wav) && ok;
  return ok ? 0 : 1;
}
