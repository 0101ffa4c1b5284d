/*
 * Tests sound clips and the sources that play them, without sound hardware. The clip tests write
 * real files, damage some of them and check that a bad one yields a silent clip and a single
 * logged error. The source tests go through AudioScene, whose NullAudioDevice records each start
 * and keeps time as frames run, so playback is measured by stepping the engine in frames of 0.1 s.
 * ResourceStore and the asset root are shared by the whole process, so tests that change them put
 * them back at the end.
 */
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
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/ClipFiles.h"

namespace {

namespace fs = std::filesystem;
using sky::AudioClip;
using sky::AudioSource;
using sky::Engine;
using sky::NullAudioDevice;
using sky::test::TempFolder;
using sky::test::Tone;
using sky::test::WriteClip;

// Nothing waits on a FIFO or a device: each is refused for what it is.
TEST(AudioClip, BadFilesGiveOneErrorNamingTheFileAndWhatIsWrongAndStaySilent) {
  TempFolder dir;
  WriteClip(dir.File("whole.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0);
  // Truncated: the header promises a second of samples, the data stops after a tenth.
  fs::copy_file(dir.File("whole.wav"), dir.File("cut.wav"));
  // 44 bytes of WAV header and 2205 samples of 2 bytes each; at 22050 samples a second that is 0.1
  // s.
  fs::resize_file(dir.File("cut.wav"), 44 + 2 * 2205);
  std::ofstream(dir.File("noise.ogg")) << "not a sound file at all";
  // Opening a FIFO for reading normally blocks until somebody writes to it, so a loader that
  // simply opened the file would hang the test here.
  ASSERT_EQ(::mkfifo(dir.File("pipe.ogg").c_str(), 0600), 0);
  fs::create_directories(dir.File("folder.wav"));
  struct Case {
    std::string file;
    std::string reason;
  };
  // Each reason is looked for inside the message. Where it ends after the colon, the rest is left
  // open.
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
    // A capture per case, so that the count below covers this file alone.
    sky::LogCapture log;
    auto clip = AudioClip::FromFile(c.file);
    // No FinishLoad is needed first: by the time this has answered, the error must be in the log.
    EXPECT_TRUE(clip->IsSilent());
    auto errors = log.Texts(sky::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stays silent"), std::string::npos) << errors[0];
  }
}

// A short clip is checked through when loaded but held decoded only once asked for its samples
// (its first play): the samples are then the file's. A file spoilt in between leaves it silent,
// with an error naming it.
TEST(AudioClip, SamplesAreDecodedOnTheFirstAskAndAFileSpoiltSinceLeavesItSilent) {
  TempFolder dir;
  WriteClip(dir.File("tone.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5, 2);
  WriteClip(dir.File("spoilt.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5);
  sky::LogCapture log;
  auto clip = AudioClip::FromFile(dir.File("tone.wav"));
  auto spoilt = AudioClip::FromFile(dir.File("spoilt.wav"));
  // Both loads must be over before spoilt.wav is cut below, or the check made while loading could
  // meet the damage instead of the later decoding.
  clip->FinishLoad();
  spoilt->FinishLoad();
  EXPECT_FALSE(clip->HoldsSamples());
  // Frames do not depend on the number of channels: 0.5 s at 22050 a second is 11025, although
  // this clip has two. The length is known before any samples are held.
  EXPECT_EQ(clip->Frames(), 11025);
  EXPECT_EQ(clip->Samples(), Tone(0.5, 2));
  EXPECT_TRUE(clip->HoldsSamples());
  EXPECT_TRUE(log.Texts(sky::LogLevel::Error).empty());

  // Leaves the header and 100 of the 11025 samples.
  fs::resize_file(dir.File("spoilt.wav"), 44 + 2 * 100);
  // The first ask for samples reads the file again and finds it too short; the clip then turns
  // silent rather than handing out a part.
  EXPECT_TRUE(spoilt->Samples().empty());
  EXPECT_TRUE(spoilt->IsSilent());
  const auto errors = log.Texts(sky::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("spoilt.wav"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("stays silent"), std::string::npos) << errors[0];
}

TEST(AudioClip, ResourceStoreLoadsClipFilesOnceByPath) {
  TempFolder dir;
  fs::create_directories(dir.File("Audio"));
  WriteClip(dir.File("Audio/Click.ogg"), SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.2);
  sky::ResourceStore& store = sky::ResourceStore::Get();
  store.Clear();
  // The provider looks for clips under this folder. The name used below has no extension; the
  // file's .ogg is found for it.
  store.SetProvider(std::make_unique<sky::JsonAssetProvider>(dir.Folder()));
  AudioClip* clip = store.Load<AudioClip>("Audio/Click");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Path(), "Audio/Click");
  // The same pointer comes back, so the store owns the clip and callers only borrow it.
  EXPECT_EQ(store.Load<AudioClip>("Audio/Click"), clip);
  // The store outlives this test, so neither the clip nor a provider for the temporary folder may
  // stay in it.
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
  // The missing clip's error lists the extensions that were tried, while one that exists but is
  // bad is named with its own extension.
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
    // Two objects name the same clip, which is what makes the single error below meaningful.
    const std::string text = std::string(R"({"objects": [
      {"id": 1, "name": "A", "components": [{"type": "AudioSource", "fields": {"clip": ")") +
                             c.clip + R"("}}]},
      {"id": 2, "name": "B", "components": [{"type": "AudioSource", "fields": {"clip": ")" +
                             c.clip + R"("}}]}
    ]})";
    sky::Json document;
    ASSERT_TRUE(sky::SceneFile::ParseJson(text, "scene.json", document));
    Engine engine;
    // Starts after the parse, so only what Build logs is counted.
    sky::LogCapture log;
    ASSERT_TRUE(sky::SceneFile::Build(engine, document, "scene.json"));
    // Read straight after Build with no frame in between: the load has to wait for the clip's
    // thread before it returns.
    auto errors = log.Texts(sky::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);  // once per clip, not per reference
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stays silent"), std::string::npos) << errors[0];
    auto* source = engine.FindObject("B")->GetComponent<AudioSource>();
    ASSERT_TRUE(source->clip);
    EXPECT_TRUE(source->clip->IsSilent());
    source->Play();
    // Play on a silent clip starts nothing, so the source does not claim to be playing.
    EXPECT_FALSE(source->IsPlaying());
    // Each round has its own folder, so the store must forget the clip before the next one.
    store.Clear();
    store.SetProvider(nullptr);
    sky::AssetPaths::ResetRoot();
  }
}

// A scene with an audio system on a null device, and a clip of `seconds`.
struct AudioScene {
  Engine engine;
  // Borrowed: the engine's audio system owns the device, so this is valid only as long as the
  // engine keeps it.
  NullAudioDevice* device;
  // One second, one channel, 22050 samples a second. The playback times expected in the tests
  // below depend on this length.
  std::unique_ptr<AudioClip> clip = AudioClip::FromSamples(Tone(1.0, 1), 1, 22050);
  AudioScene() {
    // Recording has to be asked for; a null device made by default keeps no list of starts.
    auto null = std::make_unique<NullAudioDevice>(NullAudioDevice::Starts::Record);
    // The pointer is taken before the move, which leaves the unique_ptr empty.
    device = null.get();
    sky::AudioSystem::Of(engine).SetDevice(std::move(null));
  }
  // Makes an object with a source that has the shared clip but is not started. Its voices carry
  // the object's name.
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
  // A one-shot's own volume is multiplied by the source's: 0.5 * 0.8 = 0.4.
  EXPECT_FLOAT_EQ(s.device->Plays()[1].volume, 0.4f);
  EXPECT_TRUE(source.IsPlaying());
  // At pitch 1.5 the one-second clip is over after 0.67 s.
  s.engine.RunFrames(6, 0.1f);
  EXPECT_TRUE(source.IsPlaying());
  // Playback time is the position in the clip, not time elapsed: 6 frames * 0.1 s * 1.5 = 0.9. The
  // next frame would reach 1.05, past the end.
  EXPECT_NEAR(source.PlaybackTime(), 0.9, 1e-4);
  s.engine.RunFrame(0.1f);
  EXPECT_FALSE(source.IsPlaying());
}

// The device an engine starts with (a headless run without a state dump) and the window's
// fallback: hours of silent play must not pile up a record nobody reads.
TEST(AudioSource, ASilentDeviceKeepsNoRecordOfItsStartsByDefault) {
  Engine engine;
  // The cast to a reference throws if the engine starts with any other kind of device, which fails
  // the test.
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
  // Play begins again from the start: two frames later the time is 0.2, with nothing left over
  // from the loop above.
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
  // 1.2 s into a one-second loop is 0.2 s into its second round.
  EXPECT_NEAR(source.PlaybackTime(), 0.2, 1e-4);
  source.Pause();
  s.engine.RunFrames(3, 0.1f);
  // A source paused by its own Pause does not count as playing, unlike one held by the game's
  // pause.
  EXPECT_FALSE(source.IsPlaying());
  source.Resume();
  s.engine.RunFrame(0.1f);
  // The three frames spent paused are not made up: 0.2 + 0.1 = 0.3.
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
  // The number of the first voice started on this device, here the looping music.
  const auto* voice = s.device->Find(1);
  ASSERT_NE(voice, nullptr);
  EXPECT_TRUE(voice->settings.mute);
  EXPECT_TRUE(source.IsPlaying());
  // Three frames before the mute and two after it give 0.5, so the muted voice kept moving.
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
  // A time scale of 0 is the game's pause. Frames still run with their 0.1 s, which is what lets
  // the interface sound go on.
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
  // Only frames outside the pause count for the music: 3 before and 2 after make 0.5. The eight in
  // between add nothing, and the one-shot does not disturb the main clip's time.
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
  // Both objects move after Play, so the positions checked below can only have reached the device
  // during the frame that follows.
  car.Object().SetLocalPosition({3, 0, 10});
  camera.SetLocalPosition({0, 2, -5});
  s.engine.RunFrame(0.1f);
  EXPECT_EQ(s.device->Find(1)->position, sky::Vec3(3, 0, 10));
  EXPECT_EQ(s.device->ListenerPosition(), sky::Vec3(0, 2, -5));
}

TEST(AudioSource, PlayOnEnableAndDisableFreeTheVoices) {
  AudioScene s;
  auto& object = s.engine.CreateObject("Engine");
  // Switched off before the source is added, so that its clip and playOnEnable are set by the time
  // it is first enabled.
  object.SetActive(false);
  auto* source = object.AddComponent<AudioSource>();
  source->clip = s.clip.get();
  source->playOnEnable = true;
  EXPECT_TRUE(s.device->Plays().empty());
  object.SetActive(true);
  EXPECT_EQ(s.device->Plays().size(), 1u);
  object.SetActive(false);
  // Disabling frees the voice at once, without waiting for a frame.
  EXPECT_EQ(s.device->VoiceCount(), 0u);
  // A silent clip (unreadable file) plays nothing and breaks nothing.
  auto silent = AudioClip::Silent("gone.ogg");
  object.SetActive(true);
  source->PlayOneShot(silent.get(), 1);
  // The second start is the clip played on enable; the silent one-shot adds none.
  EXPECT_EQ(s.device->Plays().size(), 2u);
}

TEST(AudioSource, AOneShotSoundsToItsEndAfterItsSourceIsGone) {
  AudioScene s;
  AudioSource& button = s.Source("Button");
  button.PlayOneShot(s.clip.get(), 1);
  // The reference to the source is dead from here on, and the rest is asked of the device alone.
  s.engine.DestroyImmediate(button.Object());
  EXPECT_EQ(s.device->VoiceCount(), 1u);
  // The voice is counted at 0.9 s and again at 1.1 s, on either side of the clip's end, so
  // rounding in the summed steps cannot tip the result.
  s.engine.RunFrames(9, 0.1f);
  EXPECT_EQ(s.device->VoiceCount(), 1u);
  s.engine.RunFrames(2, 0.1f);  // the one-second clip has ended
  EXPECT_EQ(s.device->VoiceCount(), 0u);
}

}  // namespace
