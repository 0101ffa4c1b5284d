#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/JsonAssetProvider.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using sky::AudioClip;
using sky::AudioSource;
using sky::Engine;
using sky::NullAudioDevice;

std::vector<std::int16_t> Tone(double seconds, int channels, int rate = 22050) {
  std::vector<std::int16_t> out;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      out.push_back(static_cast<std::int16_t>(8000 * std::sin(i * 0.05)));
  return out;
}

void WriteClip(const std::string& file, int format, double seconds, int channels = 1) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  auto samples = Tone(seconds, channels);
  sf_writef_short(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
  sf_close(f);
}

class TempFolder {
 public:
  TempFolder()
      : path_(fs::temp_directory_path() / ("skyramp-audio-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Folder() const { return path_.string(); }

 private:
  fs::path path_;
};

TEST(AudioClip, DecodesEachFormatAndStreamsLongClips) {
  TempFolder dir;
  struct Case {
    std::string name;
    int format;
    double seconds;
    int channels;
    bool streamed;
  };
  const std::vector<Case> cases = {
      {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, 1, false},
      {"b.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1.0, 2, false},
      {"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0.25, 1, false},
      {"d.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 12.0, 2, true},
  };
  sky::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteClip(dir.File(c.name), c.format, c.seconds, c.channels);
    auto clip = AudioClip::FromFile(dir.File(c.name));
    EXPECT_FALSE(clip->IsSilent());
    EXPECT_EQ(clip->Channels(), c.channels);
    EXPECT_NEAR(clip->Length(), c.seconds, 0.01);
    EXPECT_EQ(clip->IsStreamed(), c.streamed);
    // A streamed clip keeps no samples; a decoded one holds all of them.
    EXPECT_EQ(clip->Samples().size(), c.streamed ? 0u : std::size_t(clip->Frames() * c.channels));
  }
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());
}

// Nothing waits on a FIFO or a device: each is refused for what it is.
TEST(AudioClip, BadFilesGiveOneErrorNamingTheFileAndWhatIsWrongAndStaySilent) {
  TempFolder dir;
  WriteClip(dir.File("whole.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0);
  // Truncated: the header promises a second of samples, the data stops after a tenth.
  fs::copy_file(dir.File("whole.wav"), dir.File("cut.wav"));
  fs::resize_file(dir.File("cut.wav"), 44 + 2 * 2205);
  std::ofstream(dir.File("noise.ogg")) << "not a sound file at all";
  ASSERT_EQ(::mkfifo(dir.File("pipe.ogg").c_str(), 0600), 0);
  fs::create_directories(dir.File("folder.wav"));
  struct Case {
    std::string file;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {dir.File("cut.wav"), "cut.wav: the file is cut off"},
      {dir.File("noise.ogg"), "noise.ogg: "},
      {dir.File("absent.flac"), "absent.flac: No such file or directory"},
      {dir.File("pipe.ogg"), "pipe.ogg: a FIFO (named pipe), not a sound file"},
      {dir.File("folder.wav"), "folder.wav: a folder, not a sound file"},
      {"/dev/zero", "/dev/zero: a character device, not a sound file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    sky::LogCapture log;
    auto clip = AudioClip::FromFile(c.file);
    EXPECT_TRUE(clip->IsSilent());
    auto errors = log.Texts(sky::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stays silent"), std::string::npos) << errors[0];
  }
}

TEST(AudioClip, ResourceStoreLoadsClipFilesOnceByPath) {
  TempFolder dir;
  fs::create_directories(dir.File("Audio"));
  WriteClip(dir.File("Audio/Click.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.2);
  sky::ResourceStore& store = sky::ResourceStore::Get();
  store.Clear();
  store.SetProvider(std::make_unique<sky::JsonAssetProvider>(dir.Folder()));
  AudioClip* clip = store.Load<AudioClip>("Audio/Click");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Path(), "Audio/Click");
  EXPECT_EQ(store.Load<AudioClip>("Audio/Click"), clip);
  store.Clear();
  store.SetProvider(nullptr);
}

// A bad file is read on a thread of its own: its error still comes with the scene's load. A
// FIFO under a clip's name is not taken for a missing file.
TEST(AudioClip, AMissingOrBadClipInASceneLogsWithTheLoadAndIsSilent) {
  struct Case {
    const char* clip;
    const char* error;
  };
  for (const Case& c :
       {Case{"Audio/Gone", "Resources/Audio/Gone (.wav, .ogg or .flac): no such file"},
        Case{"Audio/Noise", "Resources/Audio/Noise.ogg: "},
        Case{"Audio/Pipe", "Resources/Audio/Pipe.ogg: a FIFO (named pipe), not a sound file"}}) {
    SCOPED_TRACE(c.clip);
    TempFolder dir;
    fs::create_directories(dir.File("Resources/Audio"));
    std::ofstream(dir.File("Resources/Audio/Noise.ogg")) << "not a sound file at all";
    ASSERT_EQ(::mkfifo(dir.File("Resources/Audio/Pipe.ogg").c_str(), 0600), 0);
    sky::AssetPaths::SetRoot(dir.Folder());
    sky::ResourceStore& store = sky::ResourceStore::Get();
    store.Clear();
    store.SetProvider(std::make_unique<sky::JsonAssetProvider>(sky::AssetPaths::ResourcesFolder()));
    const std::string text = std::string(R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "AudioSource", "fields": {"clip": ")") +
                             c.clip + R"("}}]},
      {"id": 2, "name": "B", "components": [{"type": "AudioSource", "fields": {"clip": ")" +
                             c.clip + R"("}}]}
    ]})";
    sky::Json document;
    ASSERT_TRUE(sky::SceneFile::ParseJson(text, "scene.json", document));
    Engine engine;
    sky::LogCapture log;
    ASSERT_TRUE(sky::SceneFile::Build(engine, document, "scene.json"));
    auto errors = log.Texts(sky::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);  // once per clip, not per reference
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stays silent"), std::string::npos) << errors[0];
    auto* source = engine.FindObject("B")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_TRUE(source->clip->IsSilent());
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    store.Clear();
    store.SetProvider(nullptr);
    sky::AssetPaths::ResetRoot();
  }
}

// A scene with an audio system on a null device, and a clip of `seconds`.
struct AudioScene {
  Engine engine;
  NullAudioDevice* device;
  std::unique_ptr<AudioClip> clip = AudioClip::FromSamples(Tone(1.0, 1), 1, 22050);
  AudioScene() {
    auto null = std::make_unique<NullAudioDevice>(NullAudioDevice::Starts::Record);
    device = null.get();
    sky::AudioSystem::Of(engine).SetDevice(std::move(null));
  }
  AudioSource& Source(const std::string& name) {
    auto* source = engine.CreateObject(name).AddComponent<AudioSource>();
    source->clip = clip.get();
    return *source;
  }
};

TEST(AudioSource, PlaysOneShotsAndMainClipWithItsSettings) {
  AudioScene s;
  AudioSource& source = s.Source("Speaker");
  source.volume = 0.8f;
  source.pitch = 1.5f;
  source.Play();
  source.PlayOneShot(s.clip.get(), 0.5f);
  ASSERT_EQ(s.device->Plays().size(), 2u);
  const auto& main = s.device->Plays()[0];
  EXPECT_EQ(main.voice, "Speaker");
  EXPECT_FLOAT_EQ(main.volume, 0.8f);
  EXPECT_FLOAT_EQ(main.pitch, 1.5f);
  EXPECT_FLOAT_EQ(s.device->Plays()[1].volume, 0.4f);
  EXPECT_TRUE(source.IsPlaying());
  // At pitch 1.5 the one-second clip is over after 0.67 s.
  s.engine.RunFrames(6, 0.1f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.9, 1e-4);
  s.engine.RunFrame(0.1f);
  EXPECT_FALSE(source.IsPlaying());
}

// The device an engine starts with (a headless run without a state dump) and the window's
// fallback: hours of silent play must not pile up a record nobody reads.
TEST(AudioSource, ASilentDeviceKeepsNoRecordOfItsStartsByDefault) {
  Engine engine;
  const auto& device = dynamic_cast<const NullAudioDevice&>(sky::AudioSystem::Of(engine).Device());
  auto clip = AudioClip::FromSamples(Tone(0.5, 1), 1, 22050);
  auto* source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
  source->clip = clip.get();
  for (int i = 0; i < 1000; ++i) {
    source->Play();
    source->PlayOneShot(clip.get(), 1.0f);
    engine.RunFrame(0.1f);
  }
  EXPECT_FALSE(device.RecordsPlays());
  EXPECT_TRUE(device.Plays().empty());
  // It still keeps time as if it played.
  source->Play();
  engine.RunFrames(2, 0.1f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->PlaybackTime(), 0.2, 1e-4);
}

TEST(AudioSource, LoopsPausesAndStops) {
  AudioScene s;
  AudioSource& source = s.Source("Music");
  source.loop = true;
  source.Play();
  s.engine.RunFrames(12, 0.1f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.2, 1e-4);
  source.Pause();
  s.engine.RunFrames(3, 0.1f);
  EXPECT_FALSE(source.IsPlaying());
  source.Resume();
  s.engine.RunFrame(0.1f);
  EXPECT_NEAR(source.PlaybackTime(), 0.3, 1e-4);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSource, MuteSilencesWithoutStoppingOrRewinding) {
  AudioScene s;
  AudioSource& source = s.Source("Music");
  source.loop = true;
  source.Play();
  s.engine.RunFrames(3, 0.1f);
  source.SetMute(true);
  s.engine.RunFrames(2, 0.1f);
  const auto* voice = s.device->Find(1);
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->settings.mute);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.PlaybackTime(), 0.5, 1e-4);
  // A one-shot on a muted source starts muted.
  source.PlayOneShot(s.clip.get(), 1);
  EXPECT_TRUE(s.device->Plays().back().mute);
}

TEST(AudioSource, GamePauseHoldsGameSourcesAndLetsInterfaceSoundsPlay) {
  AudioScene s;
  AudioSource& music = s.Source("Music");
  music.loop = true;
  AudioSource& ui = s.Source("UI");
  ui.playsWhilePaused = true;
  music.Play();
  s.engine.RunFrames(3, 0.1f);
  s.engine.Time().timeScale = 0;
  s.engine.RunFrames(4, 0.1f);
  // Held where it was, still reported as playing.
  EXPECT_NEAR(music.PlaybackTime(), 0.3, 1e-4);
  EXPECT_TRUE(music.IsPlaying());
  ui.PlayOneShot(s.clip.get(), 1);
  s.engine.RunFrames(2, 0.1f);
  EXPECT_TRUE(ui.IsPlaying());
  // An effect started during the pause waits for the game.
  music.PlayOneShot(s.clip.get(), 1);
  s.engine.RunFrames(2, 0.1f);
  s.engine.Time().timeScale = 1;
  s.engine.RunFrames(2, 0.1f);
  EXPECT_NEAR(music.PlaybackTime(), 0.5, 1e-4);
}

TEST(AudioSource, SpatialSourcesAndTheListenerFollowTheirObjects) {
  AudioScene s;
  AudioSource& car = s.Source("Car");
  car.spatial = true;
  car.loop = true;
  car.Play();
  auto& camera = s.engine.CreateObject("Camera");
  camera.AddComponent<sky::AudioListener>();
  car.Object().SetLocalPosition({3, 0, 10});
  camera.SetLocalPosition({0, 2, -5});
  s.engine.RunFrame(0.1f);
  EXPECT_EQ(s.device->Find(1)->position, sky::Vec3(3, 0, 10));
  EXPECT_EQ(s.device->ListenerPosition(), sky::Vec3(0, 2, -5));
}

TEST(AudioSource, PlayOnEnableAndDisableFreeTheVoices) {
  AudioScene s;
  auto& object = s.engine.CreateObject("Engine");
  object.SetActive(false);
  auto* source = object.AddComponent<AudioSource>();
  source->clip = s.clip.get();
  source->playOnEnable = true;
  EXPECT_TRUE(s.device->Plays().empty());
  object.SetActive(true);
  EXPECT_EQ(s.device->Plays().size(), 1u);
  object.SetActive(false);
  EXPECT_EQ(s.device->VoiceCount(), 0u);
  // A silent clip (unreadable file) plays nothing and breaks nothing.
  auto silent = AudioClip::Silent("gone.ogg");
  object.SetActive(true);
  source->PlayOneShot(silent.get(), 1);
  EXPECT_EQ(s.device->Plays().size(), 2u);
}

TEST(AudioSource, AOneShotSoundsToItsEndAfterItsSourceIsGone) {
  AudioScene s;
  AudioSource& button = s.Source("Button");
  button.PlayOneShot(s.clip.get(), 1);
  s.engine.DestroyImmediate(button.Object());
  EXPECT_EQ(s.device->VoiceCount(), 1u);
  s.engine.RunFrames(9, 0.1f);
  EXPECT_EQ(s.device->VoiceCount(), 1u);
  s.engine.RunFrames(2, 0.1f);  // the one-second clip has ended
  EXPECT_EQ(s.device->VoiceCount(), 0u);
}

TEST(OpenAlDevice, StreamsAndPlaysWhenADeviceOpens) {
  auto opened = sky::OpenAlDevice::Open();
  if (!opened) GTEST_SKIP() << opened.Error().message;
  auto device = std::move(*opened);
  TempFolder dir;
  WriteClip(dir.File("long.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 11.0, 2);
  auto music = AudioClip::FromFile(dir.File("long.ogg"));
  ASSERT_TRUE(music->IsStreamed());
  auto click = AudioClip::FromSamples(Tone(0.2, 1), 1, 22050);
  const sky::VoiceId a = device->CreateVoice("music");
  const sky::VoiceId b = device->CreateVoice("click");
  device->Configure(a, {0.5f, 1, false, true, false, 1, 500});
  device->Start(a, *music);
  device->Start(b, *click);
  device->Update(0.016f);
  EXPECT_TRUE(device->IsPlaying(a));
  EXPECT_GE(device->PlaybackTime(a), 0.0);
  device->Pause(a);
  EXPECT_FALSE(device->IsPlaying(a));
  device->Resume(a);
  EXPECT_TRUE(device->IsPlaying(a));
  device->Stop(a);
  EXPECT_FALSE(device->IsPlaying(a));
  device->DestroyVoice(a);
  device->DestroyVoice(b);
}

}  // namespace
