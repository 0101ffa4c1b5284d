/*
 * Checks the gameplay sound components at two levels. The first two tests call the pitch and
 * volume functions directly with hand-set numbers. The others build objects in a SoundScene, step
 * the engine in frames of 0.1 s, and read the clips the device recorded or the state of the audio
 * source. Several of the things under test are static (the source list, the music position, the
 * game events), so tests reset or detach what would otherwise outlive their scene.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/vehicle/CarController.h"
#include "framework/GameManagerBase.h"
#include "sound/EngineSound.h"
#include "sound/LandingSound.h"
#include "sound/LevelCycleSounds.h"
#include "sound/MusicResume.h"
#include "sound/ScoreChime.h"
#include "sound/WindSound.h"
#include "tests/framework/SoundScene.h"
#include "util/Utils.h"

namespace {

// Pitch is linear between idle and maximum revolutions and clamped outside them. At 4000 rpm the
// car is (4000 - 1000) / 6000 = 0.5 of the way up, so 0.7 + 0.5 * 1.3 = 1.35.
TEST(GameplaySoundCurves, EnginePitchFollowsTheRevolutionsWithinItsRange) {
  sky::CarController car;
  car.idleRpm = 1000;
  car.maxEngineRpm = 7000;
  struct Case {
    float rpm, pitch;
  };
  for (const Case& c :
       {Case{0, 0.7f}, Case{1000, 0.7f}, Case{4000, 1.35f}, Case{7000, 2.0f}, Case{9000, 2.0f}}) {
    car.figures.engineRpm = c.rpm;
    EXPECT_NEAR(EngineSound::PitchFor(car, 0.7f, 2.0f), c.pitch, 1e-5) << c.rpm;
  }
}

TEST(GameplaySoundCurves, ThudGrowsWithLandingSpeedAndWindOnlyBlowsInFlight) {
  LandingSound thud;
  thud.fullSpeed = 20;
  thud.minVolume = 0.2f;
  EXPECT_FLOAT_EQ(thud.VolumeFor(0), 0.2f);
  // Half of fullSpeed gives half of the span above minVolume: 0.2 + 0.5 * 0.8 = 0.6.
  EXPECT_FLOAT_EQ(thud.VolumeFor(10), 0.6f);
  EXPECT_FLOAT_EQ(thud.VolumeFor(50), 1.0f);

  WindSound wind;
  wind.fullSpeed = 40;
  wind.maxVolume = 0.6f;
  EXPECT_FLOAT_EQ(wind.TargetVolume(40, false), 0);
  EXPECT_FLOAT_EQ(wind.TargetVolume(0, true), 0);
  // Just the growth with speed is required here, so the shape of the curve may change without
  // breaking the test.
  EXPECT_LT(wind.TargetVolume(20, true), wind.TargetVolume(30, true));
  EXPECT_FLOAT_EQ(wind.TargetVolume(80, true), 0.6f);
}

using ScoreChimeTest = sound_test::SoundScene;

TEST_F(ScoreChimeTest, ChimesOnceTheShownScoreHasSettled) {
  Manager();
  auto& score = engine->CreateObject("Score");
  auto* label = score.AddComponent<sky::Label>();
  label->text = "Score";
  auto* chime = score.AddComponent<ScoreChime>();
  chime->label = label;
  chime->clip = Clip("Chime");
  chime->settleTime = 0.3f;
  engine->RunFrames(5, 0.1f);
  EXPECT_TRUE(device->Plays().empty());  // the starting text is no change
  // The car slides over three tiles: one chime, for the tile it stays on.
  for (const char* shown : {"50", "100", "150"}) {
    label->text = shown;
    // The changes come 0.1 s apart, less than settleTime, so no score but the last stays long
    // enough to chime.
    engine->RunFrame(0.1f);
  }
  engine->RunFrames(5, 0.1f);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Audio/Chime"});

  SoundManager::Instance()->SetSFXMute(true);
  label->text = "200";
  engine->RunFrames(5, 0.1f);
  // The one play counted is the earlier chime; the muted change adds none.
  EXPECT_EQ(device->Plays().size(), 1u);
}

using EngineMuteTest = sound_test::SoundScene;

TEST_F(EngineMuteTest, MutingEverySourceHoldsUntilThePlayerTogglesEffects) {
  Manager();
  auto& car = engine->CreateObject("Car");
  auto* controller = car.AddComponent<sky::CarController>();
  controller->engineRunning = true;
  auto* source = car.AddComponent<sky::AudioSource>();
  source->clip = Clip("Song");
  source->loop = true;
  auto* note = car.AddComponent<EngineSound>();
  note->source = source;
  note->car = controller;
  engine->RunFrames(3, 0.1f);
  ASSERT_TRUE(source->IsPlaying());
  EXPECT_FALSE(source->mute);

  Utils::m_AudioSources.reset();
  Utils::MuteAllAudioSources();
  // Several frames give EngineSound the chance to overwrite the flag from its own per-frame work.
  engine->RunFrames(3, 0.1f);
  EXPECT_TRUE(source->mute);  // the engine note does not unmute itself a frame later
  Utils::UnMuteAllAudioSources();
  EXPECT_FALSE(source->mute);

  SoundManager::Instance()->SetSFXMute(true);
  // The effects switch reaches the source through a frame, while the two Utils calls are checked
  // without one.
  engine->RunFrame(0.1f);
  EXPECT_TRUE(source->mute);
  SoundManager::Instance()->SetSFXMute(false);
  engine->RunFrame(0.1f);
  EXPECT_FALSE(source->mute);
  Utils::m_AudioSources.reset();
}

using MusicResumeTest = sound_test::SoundScene;

TEST_F(MusicResumeTest, TheNextScenesMusicCarriesOnWhereTheLastOneWas) {
  MusicResume::s_Position = 0;
  auto scene = [&] {
    auto& object = engine->CreateObject("Music");
    auto* source = object.AddComponent<sky::AudioSource>();
    source->clip = Clip("Song");
    source->loop = true;
    object.AddComponent<MusicResume>();
    return source;
  };
  sky::AudioSource* first = scene();
  engine->RunFrames(8, 0.1f);
  EXPECT_NEAR(first->PlaybackTime(), 0.8, 1e-4);
  engine->DestroyImmediate(first->Object());
  sky::AudioSource* second = scene();
  // A start from zero would read 0.1 after this frame instead of 0.8.
  engine->RunFrame(0.1f);
  // Started where the last frame tick saw the old music (0.7 s), then one frame of it.
  EXPECT_NEAR(second->PlaybackTime(), 0.8, 1e-4);
  MusicResume::s_Position = 0;
}

using LevelCycleSoundsTest = sound_test::SoundScene;

TEST_F(LevelCycleSoundsTest, CompletionPlaysTheJingleAndFailuresTheSting) {
  Manager();
  config->SoundParameters.LevelComplete.Clips = {SFXData{Clip("Chime"), 0.8f, 1.0f}};
  auto* sounds = engine->CreateObject("Level").AddComponent<LevelCycleSounds>();
  sounds->failedClip = Clip("Thud");
  GameManagerBase::OnLevelCompleted.Invoke();
  GameManagerBase::OnLevelFailed.Invoke();
  GameManagerBase::OnLevelFailedNoContinue.Invoke();
  EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"Audio/Chime", "Audio/Thud", "Audio/Thud"}));
  // The events are static and outlive the component, so destroying it must end its subscription.
  // The count stays at three.
  engine->DestroyImmediate(sounds->Object());
  GameManagerBase::OnLevelCompleted.Invoke();
  EXPECT_EQ(device->Plays().size(), 3u);
}

}  // namespace
