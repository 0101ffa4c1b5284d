/*
 * Checks what the dashboard display writes to its labels, lamps and gauges for given vehicle
 * figures. A test sets the figures on the player's car, runs one engine frame and reads the
 * elements back, since the display refreshes on the frame tick and not when a value is set.
 * Elements start with marker texts and a marker colour, which tells an element left alone from one
 * written with a default. The speed unit comes from settings kept in the global resource store, so
 * the fixture clears that store before and after each test.
 */
#include "gameplay/UI_Displayer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/VehicleRegistry.h"

namespace {

using sky::Color;
using sky::IndicatorState;
using DisplayType = UI_Displayer::DisplayType;

// An image still showing this grey was not written by the display; that works as long as no lamp
// colour equals it.
constexpr Color kUntouched{0.3f, 0.3f, 0.3f, 1};

// Builds one player car and a fully wired dashboard. The car object stays inactive until it is
// marked as the player's vehicle, so it already carries the mark when it becomes active.
class UI_DisplayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sky::ResourceStore::Get().Clear();
    sky::SceneObject& carObject = engine.CreateObject("car");
    carObject.SetActive(false);
    car = carObject.AddComponent<sky::CarController>();
    car->playerVehicle = true;
    carObject.SetActive(true);

    dash = &engine.CreateObject("dash");
    // Added before the display, which disables itself when it finds no inputs, as the last test
    // shows.
    dash->AddComponent<sky::DashboardInputs>();
    display = dash->AddComponent<UI_Displayer>();
    display->gauges = &engine.CreateObject("gauges", dash);
    display->RPMLabel = Label("rpm");
    display->KMHLabel = Label("kmh");
    display->GearLabel = Label("gear");
    display->leftIndicator = Lamp("left");
    display->rightIndicator = Lamp("right");
    display->heatIndicator = Lamp("heat");
    display->fuelIndicator = Lamp("fuel");
    display->rpmIndicator = Lamp("rpmLamp");
    // Starts from default figures with neutral cleared, because neutral hides the gear number
    // behind an N.
    car->figures = {};
    car->figures.neutral = false;
  }
  void TearDown() override { sky::ResourceStore::Get().Clear(); }

  sky::Label* Label(const char* name) {
    auto* label = engine.CreateObject(name, dash).AddComponent<sky::Label>();
    // Marker text: a label that still reads this was never refreshed.
    label->text = "as authored";
    return label;
  }
  sky::Image* Lamp(const char* name) {
    auto* image = engine.CreateObject(name, dash).AddComponent<sky::Image>();
    image->color = kUntouched;
    return image;
  }
  void Frame() { engine.RunFrame(0.02f); }

  // The raw pointers below refer to objects created in this engine, so they are valid only during
  // its lifetime.
  sky::Engine engine;
  sky::CarController* car = nullptr;
  sky::SceneObject* dash = nullptr;
  UI_Displayer* display = nullptr;
};

// No frame is run first: the instance must be set as soon as the component is added.
TEST_F(UI_DisplayerTest, PublishesItselfOnCreation) {
  EXPECT_EQ(UI_Displayer::Instance.Get(), display);
}

TEST_F(UI_DisplayerTest, RoadSpeedInTheChosenUnitAndEngineSpeedRounded) {
  struct Case {
    float kmh;
    sky::SpeedUnit unit;
    const char* text;
  };
  // 100 km/h is about 62.1 mph and shows 62. Values go to the nearest whole number, so 99.5 shows
  // 100 and 0.4 shows 0.
  const Case cases[] = {{100, sky::SpeedUnit::Mph, "62\nMPH"},
                        {100, sky::SpeedUnit::Kmh, "100\nKMH"},
                        {99.5f, sky::SpeedUnit::Kmh, "100\nKMH"},
                        {0.4f, sky::SpeedUnit::Kmh, "0\nKMH"},
                        {0, sky::SpeedUnit::Mph, "0\nMPH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    sky::VehicleSettings::Get().speedUnit = c.unit;
    car->figures.speedKmh = c.kmh;
    // Sits exactly on a half: the expected 3457 means halves go up, where rounding to even would
    // give 3456.
    car->figures.engineRpm = 3456.5f;
    Frame();
    EXPECT_EQ(display->KMHLabel->text, c.text);
    EXPECT_EQ(display->RPMLabel->text, "3457");
  }
}

TEST_F(UI_DisplayerTest, SettingsAreFetchedAgainWhenTheCachedAssetIsGone) {
  sky::VehicleSettings::Get().speedUnit = sky::SpeedUnit::Mph;
  car->figures.speedKmh = 50;
  Frame();
  EXPECT_EQ(display->KMHLabel->text, "31\nMPH");
  // Destroys the settings the display has used since the first frame. It must notice that and
  // fetch them again; 50 km/h then reads 50 instead of 31.
  sky::ResourceStore::Get().Clear();  // a fresh store: the default unit
  Frame();
  EXPECT_EQ(display->KMHLabel->text, "50\nKMH");
}

TEST_F(UI_DisplayerTest, GearShowsNeutralFirstThenForwardGearElseReverse) {
  struct Case {
    bool neutral, changing;
    int direction, gear;
    const char* text;
  };
  // Gears count from zero, so gear 4 shows 5. Neutral or a running gear change wins over
  // everything else; after that, direction 1 gives the number and 0 or -1 gives R, whatever the
  // gear.
  const Case cases[] = {{false, false, 1, 0, "1"},  {false, false, 1, 4, "5"},
                        {false, false, -1, 0, "R"}, {false, false, 0, 2, "R"},
                        {true, false, -1, 0, "N"},  {false, true, 1, 2, "N"},
                        {true, true, 1, 2, "N"},    {false, true, -1, 0, "N"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.neutral << c.changing << c.direction << c.gear);
    car->figures.neutral = c.neutral;
    car->figures.changingGear = c.changing;
    car->figures.direction = c.direction;
    car->figures.gear = c.gear;
    Frame();
    EXPECT_EQ(display->GearLabel->text, c.text);
  }
}

TEST_F(UI_DisplayerTest, WarningLampThresholds) {
  car->maxEngineRpm = 7000;
  struct Case {
    float heat, fuel, rpm;
    bool heatLit, fuelLit, rpmLit;
  };
  // The first two rows sit on either side of each limit. Heat lights from 100 up, fuel lights
  // below 10 but not at 10, and engine speed lights from 6500, which is 500 under the maximum set
  // above.
  const Case cases[] = {{100, 10, 6500, true, false, true},
                        {99.9f, 9.99f, 6499, false, true, false},
                        {150, 0, 7000, true, true, true},
                        {20, 60, 0, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.heat << " " << c.fuel << " " << c.rpm);
    car->figures.engineHeat = c.heat;
    car->figures.fuel = c.fuel;
    car->figures.engineRpm = c.rpm;
    Frame();
    auto lamp = [](bool lit) {
      return lit ? UI_Displayer::kWarningLit : UI_Displayer::kWarningDark;
    };
    EXPECT_EQ(display->heatIndicator->color, lamp(c.heatLit));
    EXPECT_EQ(display->fuelIndicator->color, lamp(c.fuelLit));
    EXPECT_EQ(display->rpmIndicator->color, lamp(c.rpmLit));
  }
}

TEST_F(UI_DisplayerTest, TurnIndicatorsByState) {
  struct Case {
    IndicatorState state;
    bool left, right;
  };
  // The state for all indicators lights both lamps; the other rows show that one side never lights
  // its opposite.
  const Case cases[] = {{IndicatorState::Off, false, false},
                        {IndicatorState::Right, false, true},
                        {IndicatorState::Left, true, false},
                        {IndicatorState::All, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    car->figures.indicator = c.state;
    Frame();
    auto lamp = [](bool lit) {
      return lit ? UI_Displayer::kIndicatorLit : UI_Displayer::kIndicatorDark;
    };
    EXPECT_EQ(display->leftIndicator->color, lamp(c.left));
    EXPECT_EQ(display->rightIndicator->color, lamp(c.right));
  }
}

TEST_F(UI_DisplayerTest, WithOnlyOneIndicatorImageNeitherChanges) {
  // The two indicator images work as a pair: with one missing, the other keeps its authored colour
  // even when both should light.
  display->rightIndicator = nullptr;
  display->RPMLabel = nullptr;  // a missing element is skipped, the rest still shows
  car->figures.indicator = IndicatorState::All;
  car->figures.speedKmh = 10;
  Frame();
  EXPECT_EQ(display->leftIndicator->color, kUntouched);
  EXPECT_EQ(display->KMHLabel->text, "10\nKMH");
}

TEST_F(UI_DisplayerTest, WithoutAnActivePlayerVehicleNoReadoutChanges) {
  // Disabling the controller takes the car out of the registry as active player, which the
  // assertion confirms before the frame runs.
  car->SetEnabled(false);
  ASSERT_EQ(sky::VehicleRegistry::ActivePlayer(), nullptr);
  Frame();
  EXPECT_EQ(display->RPMLabel->text, "as authored");
  EXPECT_EQ(display->GearLabel->text, "as authored");
  EXPECT_EQ(display->heatIndicator->color, kUntouched);
  EXPECT_EQ(display->leftIndicator->color, kUntouched);
  EXPECT_TRUE(display->gauges->IsActiveSelf());  // the display type still rules the gauges
  // Still obeyed with no vehicle, so the gauges' visibility must be handled before or apart from
  // the vehicle readouts.
  display->SetDisplayType(DisplayType::Off);
  Frame();
  EXPECT_FALSE(display->gauges->IsActiveSelf());
}

TEST_F(UI_DisplayerTest, DisplayTypeShowsGaugesOnlyWhenFull) {
  for (DisplayType type :
       {DisplayType::Customization, DisplayType::TopButtonsOnly, DisplayType::Off}) {
    SCOPED_TRACE(static_cast<int>(type));
    // Forces the gauges on each round, so that finding them hidden after the frame is the work of
    // the type under test.
    display->gauges->SetActive(true);
    display->SetDisplayType(type);
    EXPECT_TRUE(display->gauges->IsActiveSelf());  // takes effect on the next frame tick
    Frame();
    EXPECT_FALSE(display->gauges->IsActiveSelf());
    display->SetDisplayType(DisplayType::Full);
    Frame();
    EXPECT_TRUE(display->gauges->IsActiveSelf());
  }
}

// Stands outside the fixture because that one always adds the inputs. The dashboard stays inactive
// until its gauges and label are assigned, so the display is fully wired when it first becomes
// active.
TEST(UI_DisplayerMissingInputsTest, DisablesItselfAndLeavesEverything) {
  sky::Engine engine;
  sky::SceneObject& carObject = engine.CreateObject("car");
  carObject.SetActive(false);
  // An active player car is present, so the missing inputs are what stops the display, not a
  // missing vehicle.
  carObject.AddComponent<sky::CarController>()->playerVehicle = true;
  carObject.SetActive(true);
  sky::SceneObject& dash = engine.CreateObject("dash");
  dash.SetActive(false);
  auto* display = dash.AddComponent<UI_Displayer>();
  sky::SceneObject& gauges = engine.CreateObject("gauges");
  gauges.SetActive(false);
  display->gauges = &gauges;
  auto* label = engine.CreateObject("gear").AddComponent<sky::Label>();
  label->text = "as authored";
  display->GearLabel = label;
  dash.SetActive(true);
  engine.RunFrames(3, 0.02f);
  EXPECT_FALSE(display->IsEnabled());
  EXPECT_FALSE(gauges.IsActiveSelf());  // a Full display would have shown them
  EXPECT_EQ(label->text, "as authored");
}

}  // namespace
