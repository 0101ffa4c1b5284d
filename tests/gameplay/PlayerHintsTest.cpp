// The small on-screen helps of the Main scene: the idle gas button pulses, the first levels'
// one-line hints, and the dashboard's "engine off" mark after the landing.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Label.h"
#include "framework/ExtendedButton.h"
#include "framework/GameManager.h"
#include "framework/StorageManager.h"
#include "gameplay/EngineOffMark.h"
#include "gameplay/FlightHint.h"
#include "gameplay/GasIdleHint.h"
#include "gameplay/PlayerController.h"
#include "gameplay/UI_Displayer.h"
#include "tests/gameplay/MainSceneRun.h"

namespace {

struct HintsScene : MainSceneRun {
  // As "Tap To Start" does: the level starts and the in-play controls show.
  void Start() {
    GameManager::Instance()->StartGame();
    Car().StartButtonClick();
  }
  // The largest scale the button shows over `seconds`.
  float LargestGasScale(float seconds) {
    float largest = 0;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.RunFrame(1.0f / 60);
      largest = std::max(largest, Car().Gas->Object().LocalScale().x);
    }
    return largest;
  }
};

TEST_F(HintsScene, TheGasButtonPulsesAfterAFewIdleSecondsUntilTheFirstPress) {
  GasIdleHint* hint = Car().Gas->Object().GetComponent<GasIdleHint>();
  ASSERT_TRUE(hint);
  Run(5);  // before the level starts nothing pulses
  EXPECT_FLOAT_EQ(Car().Gas->Object().LocalScale().x, 1);
  Start();
  EXPECT_FLOAT_EQ(LargestGasScale(hint->m_IdleSeconds - 0.5f), 1);
  EXPECT_GT(LargestGasScale(1.5f), 1.05f);
  EXPECT_TRUE(hint->Pulsing());
  Car().m_GasButtonvalue = 1;
  engine.RunFrame(1.0f / 60);
  Car().m_GasButtonvalue = 0;
  EXPECT_FLOAT_EQ(LargestGasScale(hint->m_IdleSeconds + 2), 1);
  EXPECT_FALSE(hint->Pulsing());
}

TEST_F(HintsScene, TheFirstLevelsTellHowToOpenEarlyAndToBrake) {
  FlightHint* hint = engine.FindFirst<FlightHint>(true);
  ASSERT_TRUE(hint);
  Start();
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(hint->HintNow(), "");  // waiting at the top
  const sky::Vec3 field = Car().targetObj->Position();
  PlaceCar(field + sky::Vec3(0, 40, -30), {0, 0, 20});
  Run(0.2f);
  ASSERT_EQ(Car().State, CarState::Fly);
  EXPECT_EQ(hint->HintNow(), FlightHint::kOpenEarly);
  Car().OpenParachute();
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(hint->HintNow(), "");
  // Rolling over plain ground inside the edge, away from the tiles' freeze.
  PlaceCar(field + sky::Vec3(-16, 0.8f, 0), {0, 0, 12});
  Run(0.3f);
  ASSERT_EQ(Car().State, CarState::Ground);
  EXPECT_EQ(hint->HintNow(), FlightHint::kBrake);
  auto* label = hint->Object().GetComponent<sky::Label>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text, FlightHint::kBrake);

  StorageManager::Instance()->SetCurrentLevel(hint->m_UpToLevel + 1);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(hint->HintNow(), "");
  EXPECT_EQ(label->text, "");
}

TEST_F(HintsScene, AfterTheLandingTheRevGaugeSaysTheEngineIsOffAndTheSpeedStaysLive) {
  EngineOffMark* mark = engine.FindFirst<EngineOffMark>(true);
  ASSERT_TRUE(mark && mark->m_Mark);
  ASSERT_EQ(mark->m_Dimmed.size(), 2u);
  Start();
  Run(0.5f);
  const float shown = mark->m_Dimmed[0]->color.a;
  EXPECT_FALSE(mark->m_Mark->IsActiveSelf());
  const sky::Vec3 field = Car().targetObj->Position();
  PlaceCar(field + sky::Vec3(-16, 0.8f, 0), {0, 0, 12});
  Run(0.3f);
  ASSERT_EQ(Car().State, CarState::Ground);
  EXPECT_TRUE(mark->m_Mark->IsActiveInHierarchy());
  EXPECT_NEAR(mark->m_Dimmed[0]->color.a, shown * mark->m_DimAlpha, 1e-4f);
  EXPECT_NEAR(mark->m_Dimmed[1]->color.a, shown * mark->m_DimAlpha, 1e-4f);
  // The road speed still reads the rolling car, undimmed.
  const UI_Displayer* dashboard = mark->Object().GetComponent<UI_Displayer>();
  ASSERT_TRUE(dashboard && dashboard->KMHLabel);
  EXPECT_NE(dashboard->KMHLabel->text.rfind("0\n", 0), 0u) << dashboard->KMHLabel->text;
  EXPECT_FLOAT_EQ(dashboard->KMHLabel->color.a, 1);
}

}  // namespace
