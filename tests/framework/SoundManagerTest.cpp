/*
 * Drives a sound manager through its calls and checks what reached a recording audio device, so
 * the tests need no sound hardware. Each test builds its manager through the fixture, triggers
 * sounds, then reads the recorded plays for clip, voice label, volume, pitch and mute. Pitch, mute
 * and playback position that outlast a play are read from the manager's channels, and saved mute
 * choices from the settings store. Tests that depend on time run engine frames of a fixed 0.1
 * seconds, which makes their timing exact.
 */
#include <gtest/gtest.h>

#include "engine/store/SettingsStore.h"
#include "engine/tween/RoutineSystem.h"
#include "framework/GameManagerBase.h"
#include "tests/framework/SoundScene.h"

// The queued play has no caller in the game; tests start it here.
struct SoundManagerProbe {
  static sky::Routine QuePlay(SoundManager& m, sky::AudioClip* clip, float volume,
                              std::vector<float> pitches) {
    return m.QuePlay(clip, volume, std::move(pitches));
  }
};

namespace {

using sound_test::SoundScene;
using SoundManagerTest = SoundScene;

TEST_F(SoundManagerTest, EmptyCategoriesPlayNothing) {
  SoundManager& m = Manager();
  // The configuration is fresh, so every category is empty and no effect has a variant to pick.
  // The calls go through member pointers, so an added effect needs just one more entry.
  for (void (SoundManager::*effect)() :
       {&SoundManager::PlayDragEnter, &SoundManager::PlayDragExit, &SoundManager::PlayMerge,
        &SoundManager::PlayBomb, &SoundManager::PlayFlyPP, &SoundManager::PlayLevelComplete,
        &SoundManager::PlayPowerUp})
    (m.*effect)();
  EXPECT_EQ(m.PlayMergeCheers(), "");
  EXPECT_TRUE(device->Plays().empty());
}

TEST_F(SoundManagerTest, EachNamedEffectPlaysItsOnlyVariant) {
  SoundManager& m = Manager();
  SoundParametersEditor& p = config->SoundParameters;
  struct Case {
    SFXDataCategory* category;
    void (SoundManager::*effect)();
  };
  // LevelComplete stands here twice because PlayFlyPP draws from that category as well.
  const std::vector<Case> cases = {{&p.EnterDrag, &SoundManager::PlayDragEnter},
                                   {&p.ExitDrag, &SoundManager::PlayDragExit},
                                   {&p.Merge, &SoundManager::PlayMerge},
                                   {&p.Bomb, &SoundManager::PlayBomb},
                                   {&p.LevelComplete, &SoundManager::PlayFlyPP},
                                   {&p.LevelComplete, &SoundManager::PlayLevelComplete},
                                   {&p.UsePowerUps, &SoundManager::PlayPowerUp}};
  for (const Case& c : cases) {
    // With a single variant the pick is certain, so exact values can be compared.
    c.category->Clips = {SFXData{Clip("Pop"), 0.7f, 1.25f}};
    device->ClearPlays();
    // Three calls must give three plays: a repeat of the same clip is neither dropped nor merged.
    for (int i = 0; i < 3; ++i) (m.*c.effect)();
    ASSERT_EQ(device->Plays().size(), 3u);
    for (const auto& play : device->Plays()) {
      EXPECT_EQ(play.clip, "Audio/Pop");
      EXPECT_EQ(play.voice, "SFXGameAudioSource");
      EXPECT_FLOAT_EQ(play.volume, 0.7f);
      EXPECT_FLOAT_EQ(play.pitch, 1.25f);
    }
    // Emptied again so that a later effect reading the wrong category finds nothing to play and
    // fails its case.
    c.category->Clips.clear();
  }
  p.MergeCheers.Clips = {SFXCheerData{Clip("Chime"), 0.6f, 1.1f, "Nice!"}};
  device->ClearPlays();
  // The returned text belongs to the variant that was played, so caption and sound match.
  EXPECT_EQ(m.PlayMergeCheers(), "Nice!");
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Audio/Chime"});
}

TEST_F(SoundManagerTest, VolumeZeroPlaysNothingAndASmallVolumePlays) {
  SoundManager& m = Manager();
  m.PlaySFX(Clip("Pop"), 0);
  m.PlaySFX(Clip("Pop"), 0, 1);
  // A negative volume is dropped like zero, while 0.01 below gets through unchanged.
  m.PlaySFX(Clip("Pop"), -1, 1);
  EXPECT_TRUE(device->Plays().empty());
  m.PlaySFX(Clip("Pop"), 0.01f, 1);
  ASSERT_EQ(device->Plays().size(), 1u);
  EXPECT_FLOAT_EQ(device->Plays()[0].volume, 0.01f);
}

TEST_F(SoundManagerTest, PitchStaysOnTheChannelAndMutedPlaysLeaveItAlone) {
  SoundManager& m = Manager();
  m.SetSFXMute(true);
  m.PlaySFX(Clip("Pop"), 1, 2.0f);
  // The muted call leaves before it writes its 2.0, so the channel keeps its initial pitch.
  EXPECT_FLOAT_EQ(m.SFXGameAudioSource->pitch, 1.0f);
  EXPECT_TRUE(device->Plays().empty());
  // The base play has no mute check: it starts, silently.
  m.PlaySFX(Clip("Pop"), 1);
  ASSERT_EQ(device->Plays().size(), 1u);
  EXPECT_TRUE(device->Plays()[0].mute);

  m.SetSFXMute(false);
  device->ClearPlays();
  m.PlaySFX(Clip("Pop"), 1, 1.5f);
  m.PlaySFX(Clip("Thud"), 1);
  ASSERT_EQ(device->Plays().size(), 2u);
  // The call without a pitch sets none, so Thud inherits the 1.5 that Pop left on the channel.
  EXPECT_FLOAT_EQ(device->Plays()[1].pitch, 1.5f);
  EXPECT_FALSE(device->Plays()[1].mute);
}

TEST_F(SoundManagerTest, ToggleTwiceWritesTwiceAndARestartKeepsTheLastState) {
  SoundManager& m = Manager();
  sky::SettingsStore& store = sky::SettingsStore::Current();
  // Creating the manager writes no setting; the key appears with the first change.
  EXPECT_FALSE(store.HasKey("IsMusicMuted"));
  m.ToggleMusicMute();
  EXPECT_EQ(store.GetInt("IsMusicMuted"), 1);
  EXPECT_TRUE(m.MusicSource->mute);
  m.ToggleMusicMute();
  EXPECT_EQ(store.GetInt("IsMusicMuted"), 0);
  EXPECT_FALSE(m.GetIsMusicMuted());
  m.SetMusicMute(true);
  m.SetSFXMute(true);

  // The old engine goes away here and takes its manager along, so m must not be used below. The
  // settings store survives and carries both mutes over.
  StartEngine();
  SoundManager& again = Manager();
  // In force from creation on, before any sound.
  EXPECT_TRUE(again.MusicSource->mute);
  EXPECT_TRUE(again.SFXGameAudioSource->mute);
  EXPECT_TRUE(again.SFXUIAudioSource->mute);
  again.PlayMusic();
  ASSERT_EQ(device->Plays().size(), 1u);
  // A muted channel still starts its clip, so the play is recorded with its mute flag set.
  EXPECT_TRUE(device->Plays()[0].mute);
}

TEST_F(SoundManagerTest, MutingMusicNeitherStopsNorRewindsIt) {
  SoundManager& m = Manager();
  m.PlayMusic();
  engine->RunFrames(5, 0.1f);
  m.SetMusicMute(true);
  engine->RunFrames(5, 0.1f);
  EXPECT_TRUE(m.MusicSource->IsPlaying());
  m.SetMusicMute(false);
  // Ten frames of 0.1 seconds, half of them muted, put the two-second song at 1.0. The tolerance
  // covers float rounding.
  EXPECT_NEAR(m.MusicSource->PlaybackTime(), 1.0, 1e-4);
  // Still the one play from the start: unmuting did not begin the song again.
  EXPECT_EQ(device->Plays().size(), 1u);
  // A new clip restarts the channel with it.
  m.PlayMusic(Clip("Chime"));
  EXPECT_EQ(PlayedClips().back(), "Audio/Chime");
}

TEST_F(SoundManagerTest, WithoutTheInterfaceChannelTheClickIsSilentAndEffectsStayUnmuted) {
  SoundManager& m = Manager(false);
  m.PlayUIClickSound();
  EXPECT_TRUE(device->Plays().empty());
  m.SetSFXMute(true);
  // The choice is saved even without the interface channel, but the game channel is not muted.
  EXPECT_EQ(sky::SettingsStore::Current().GetInt("IsSFXMuted"), 1);
  EXPECT_FALSE(m.SFXGameAudioSource->mute);
}

TEST_F(SoundManagerTest, ClickPlaysOnTheInterfaceChannel) {
  SoundManager& m = Manager();
  m.PlayUIClickSound();
  ASSERT_EQ(device->Plays().size(), 1u);
  EXPECT_EQ(device->Plays()[0].clip, "Audio/Click");
  EXPECT_EQ(device->Plays()[0].voice, "SFXUIAudioSource");
  EXPECT_FLOAT_EQ(device->Plays()[0].volume, 1.0f);
}

// A settings toggle's click starts before its switch flips: the switch that turns effects on
// must still let that click be heard, and the one that turns them off silences it.
TEST_F(SoundManagerTest, AToggleClickFollowsTheSwitchItFlips) {
  SoundManager& m = Manager();
  // Looks up the voice itself, because the mute changes after the click has started and the voice
  // shows its current settings. Ids are tried from 1 upwards and the first interface voice holding
  // a clip is taken.
  auto clickVoice = [&]() -> const sky::NullAudioDevice::Voice* {
    for (sky::VoiceId id = 1; id < 64; ++id)
      if (const auto* v = device->Find(id); v && v->label == "SFXUIAudioSource" && v->clip)
        return v;
    return nullptr;
  };
  for (bool turnOn : {true, false}) {
    SCOPED_TRACE(turnOn ? "turning effects on" : "turning effects off");
    m.SetSFXMute(turnOn);
    m.PlayUIClickSound();
    m.SetSFXMute(!turnOn);
    const auto* click = clickVoice();
    ASSERT_TRUE(click);
    EXPECT_TRUE(click->started);
    // With turnOn true the click starts muted and must end unmuted; with false it is the other way
    // round.
    EXPECT_EQ(click->settings.mute, !turnOn);
  }
}

TEST_F(SoundManagerTest, QueuedPlayPlaysOncePerPitchEachAfterThePrevious) {
  SoundManager& m = Manager();
  // An empty pitch list ends the routine without a play.
  sky::StartRoutine(m, SoundManagerProbe::QuePlay(m, Clip("Pop"), 0.5f, {}));
  engine->RunFrames(3, 0.1f);
  EXPECT_TRUE(device->Plays().empty());

  sky::StartRoutine(m, SoundManagerProbe::QuePlay(m, Clip("Pop"), 0.5f, {1.0f, 1.2f}));
  // The first pitch sounds as the routine starts, before any frame has run.
  ASSERT_EQ(device->Plays().size(), 1u);
  engine->RunFrames(4, 0.1f);  // the half-second clip still sounds
  EXPECT_EQ(device->Plays().size(), 1u);
  // 1.4 seconds have now passed, enough for the second pitch to start, and no third play may
  // follow.
  engine->RunFrames(10, 0.1f);
  ASSERT_EQ(device->Plays().size(), 2u);
  EXPECT_FLOAT_EQ(device->Plays()[1].pitch, 1.2f);
  // At pitch 1.0 the first play lasts 0.5 seconds, so the second may not start sooner; the small
  // margin allows for rounding.
  EXPECT_GE(device->Plays()[1].time - device->Plays()[0].time, 0.5 - 1e-6);
}

TEST_F(SoundManagerTest, GameResetChangesNothing) {
  SoundManager& m = Manager();
  m.PlayMusic();
  m.PlaySFX(Clip("Pop"), 1, 1.3f);
  // Neither the running song nor the pitch left on the effects channel may react to this event.
  GameManagerBase::OnGameReset.Invoke();
  EXPECT_TRUE(m.MusicSource->IsPlaying());
  EXPECT_FLOAT_EQ(m.SFXGameAudioSource->pitch, 1.3f);
}

}  // namespace
