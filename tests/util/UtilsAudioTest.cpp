/*
 * Tests muting all audio sources at once and undoing it. MuteAllAudioSources records the sources
 * it muted in the static Utils::m_AudioSources, and UnMuteAllAudioSources works from that record,
 * so mutes made by others stay. Since the record is shared by the whole process, MuteScene clears
 * it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "util/Utils.h"

namespace {

using sky::AudioSource;

constexpr const char* kNoneFound =
    "Utils-UnMuteAllAudioSources: was called but found 0 AudioSources, please check if this "
    "behavior is correct.";

struct MuteScene {
  sky::Engine engine;
  std::unique_ptr<sky::AudioClip> clip =
      sky::AudioClip::FromSamples(std::vector<std::int16_t>(22050, 1000), 1, 22050);

  MuteScene() {
    // An unset record means that nothing was ever muted, which differs from a record that is set
    // but empty.
    Utils::m_AudioSources.reset();  // as at start-up
    sky::AudioSystem::Of(engine).SetDevice(std::make_unique<sky::NullAudioDevice>());
  }
  // This body runs before the engine member is destroyed, so the record does not outlive the
  // sources it refers to.
  ~MuteScene() { Utils::m_AudioSources.reset(); }
  AudioSource& Source(const std::string& name, bool playing) {
    auto* source = engine.CreateObject(name).AddComponent<AudioSource>();
    source->clip = clip.get();
    // Looping keeps a source from running out while frames pass.
    source->loop = true;
    if (playing) source->Play();
    return *source;
  }
};

TEST(UtilsAudio, MuteAllKeepsThePlayingSourcesAndUnmutesExactlyThose) {
  MuteScene s;
  AudioSource& playing = s.Source("Music", true);
  AudioSource& stopped = s.Source("Idle", false);
  AudioSource& alreadyMuted = s.Source("Muted", true);
  alreadyMuted.SetMute(true);
  AudioSource& hidden = s.Source("Hidden", true);
  // Started and then deactivated, so it must not count as playing when the mute comes.
  hidden.Object().SetActive(false);
  s.engine.RunFrame(0.02f);

  Utils::MuteAllAudioSources();
  EXPECT_TRUE(playing.mute);
  EXPECT_FALSE(stopped.mute);
  EXPECT_FALSE(hidden.mute);
  ASSERT_TRUE(Utils::m_AudioSources);
  // Only "Music" qualifies: the others are stopped, hidden or muted already.
  EXPECT_EQ(Utils::m_AudioSources->size(), 1u);

  stopped.SetMute(true);  // someone else's mute
  sky::LogCapture log;
  Utils::UnMuteAllAudioSources();
  EXPECT_FALSE(playing.mute);
  EXPECT_TRUE(stopped.mute);
  EXPECT_TRUE(alreadyMuted.mute);
  EXPECT_TRUE(log.Lines().empty());

  // The set stays: a second call unmutes again.
  playing.SetMute(true);
  Utils::UnMuteAllAudioSources();
  EXPECT_FALSE(playing.mute);
}

TEST(UtilsAudio, UnmuteBeforeAnyMuteIsSilentAndAfterAnEmptyMuteSaysSo) {
  MuteScene s;
  s.Source("Idle", false);
  sky::LogCapture log;
  // No record exists yet, so this returns without a log line. After the mute below finds no
  // playing source, the same call reports it.
  Utils::UnMuteAllAudioSources();
  EXPECT_TRUE(log.Lines().empty());

  Utils::MuteAllAudioSources();
  Utils::UnMuteAllAudioSources();
  EXPECT_EQ(log.Texts(), std::vector<std::string>{kNoneFound});
}

TEST(UtilsAudio, ASourceDestroyedSinceTheMuteIsSkipped) {
  MuteScene s;
  AudioSource& gone = s.Source("Gone", true);
  AudioSource& kept = s.Source("Kept", true);
  Utils::MuteAllAudioSources();
  // The record still has an entry for this source, and the unmute has to pass over it and go on to
  // "Kept".
  s.engine.DestroyImmediate(gone.Object());
  Utils::UnMuteAllAudioSources();
  EXPECT_FALSE(kept.mute);
}

}  // namespace
