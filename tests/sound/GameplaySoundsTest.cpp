#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "engine/vehicle/CarController.h"
#include "sound/EngineSound.h"
#include "sound/LandingSound.h"
#include "sound/ScoreChime.h"
#include "sound/WindSound.h"
#include "tests/sound/SoundScene.h"

namespace {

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
  EXPECT_FLOAT_EQ(thud.VolumeFor(10), 0.6f);
  EXPECT_FLOAT_EQ(thud.VolumeFor(50), 1.0f);

  WindSound wind;
  wind.fullSpeed = 40;
  wind.maxVolume = 0.6f;
  EXPECT_FLOAT_EQ(wind.TargetVolume(40, false), 0);
  EXPECT_FLOAT_EQ(wind.TargetVolume(0, true), 0);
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
    engine->RunFrame(0.1f);
  }
  engine->RunFrames(5, 0.1f);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"Audio/Chime"});

  SoundManager::Instance()->SetSFXMute(true);
  label->text = "200";
  engine->RunFrames(5, 0.1f);
  EXPECT_EQ(device->Plays().size(), 1u);
}

}  // namespace
