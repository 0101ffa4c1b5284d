/*
 * Drives a simulated car through its run and checks the player controller's state, on-screen
 * buttons, throttle, drag, score, freeze and camera distance. A test builds its own CarWorld,
 * places or launches the car, lets simulated time pass with Run, and then reads the results from
 * the controller, the car, the body or the UI. Where a test starts the level, it calls Run first,
 * so the controller has gone through its start-up before the start event reaches it. The
 * controller instance and the level-started event are static, so they outlive a single world.
 */
#include "gameplay/PlayerController.h"

#include <gtest/gtest.h>

#include "tests/gameplay/CarWorld.h"

TEST(PlayerControllerTest, StartUpPicksTheGroundVariantAndHidesTheButtons) {
  CarWorld w;
  w.RampUnderCar();
  w.Run(0.1f);
  EXPECT_EQ(PlayerController::Instance(), w.player);
  EXPECT_TRUE(w.variant.IsActiveSelf());
  EXPECT_EQ(w.player->targetObj.Get(), &w.variant);
  EXPECT_FALSE(w.canvas->IsActiveSelf());
  EXPECT_EQ(w.player->State, CarState::Default);
}

TEST(PlayerControllerTest, BeforeTheLevelStartsNothingReachesTheCar) {
  CarWorld w;
  w.RampUnderCar();
  w.Run(0.5f);
  w.gas->onDown.Invoke();
  // The press itself is recorded even before the start; the throttle check below shows that it is
  // not passed on to the car.
  EXPECT_EQ(w.player->m_GasButtonvalue, 1);
  w.Run(0.5f);
  EXPECT_EQ(w.player->State, CarState::Default);
  EXPECT_FALSE(w.Shown(w.gas));
  EXPECT_EQ(w.car->input.throttle, 0);
}

TEST(PlayerControllerTest, StandingOnTheRampAfterTheStartStaysOnTheRamp) {
  CarWorld w;
  w.RampUnderCar();
  w.Run(1);
  w.Start();
  w.Run(1);
  ASSERT_LE(glm::length(w.body->Velocity()), 0.5f);
  EXPECT_EQ(w.player->State, CarState::Ramp);
  EXPECT_TRUE(w.Shown(w.gas));
  EXPECT_FALSE(w.Shown(w.joystick));

  // Gas held: full throttle is written and the car drives off.
  w.gas->onDown.Invoke();
  w.Run(0.5f);
  EXPECT_EQ(w.car->input.throttle, 1);
  EXPECT_GT(glm::length(w.body->Velocity()), 0.5f);
  w.gas->onUp.Invoke();
  w.Run(0.1f);
  EXPECT_EQ(w.car->input.throttle, 0);
}

TEST(PlayerControllerTest, AirborneShowsTheParachuteButtonsByFlag) {
  CarWorld w;
  w.Run(0.1f);
  w.Start();
  w.Launch({0, 30, -50}, {0, 0, 10});
  w.Run(0.1f);
  EXPECT_EQ(w.player->State, CarState::Fly);
  EXPECT_TRUE(w.Shown(w.open));
  EXPECT_FALSE(w.Shown(w.close));
  // This takes the same route as a button in the scene: the text selects the action. The next Run
  // is needed because the buttons are checked after a tick, not straight after the click.
  w.player->OnButtonClick("Open_PR");
  w.Run(0.1f);
  EXPECT_FALSE(w.Shown(w.open));
  EXPECT_TRUE(w.Shown(w.close));
  EXPECT_TRUE(w.Shown(w.joystick));
  EXPECT_TRUE(w.parachute->IsActiveSelf());
}

TEST(PlayerControllerTest, BounceAfterLandingKeepsGround) {
  CarWorld w;
  w.PlaceOn(0, 0, -50);
  w.Run(0.1f);
  w.Start();
  w.Run(1);  // on the ground: grounded
  ASSERT_EQ(w.player->State, CarState::Ground);
  ASSERT_TRUE(w.player->isGroundTouch);
  // Set by hand so that the check for a stopped engine below proves that the grounded controller
  // turns it off, rather than finding it off already.
  w.car->engineRunning = true;
  // The car is as clearly airborne here as in a first flight, but isGroundTouch is already set, so
  // the state must not go back to Fly and neither parachute button may return.
  w.Launch({0, 20, -50}, {0, 5, 0});
  w.Run(0.2f);
  EXPECT_EQ(w.player->State, CarState::Ground);
  EXPECT_FALSE(w.Shown(w.open));
  EXPECT_FALSE(w.Shown(w.close));
  EXPECT_FALSE(w.car->engineRunning);
  EXPECT_EQ(w.car->fuelInput, 0);
}

TEST(PlayerControllerTest, ParachuteDragsAndTheDelayedEngineKill) {
  CarWorld w;
  w.Run(0.1f);
  w.Start();
  w.Launch({0, 300, -50}, {0, 0, 0});
  w.player->OpenParachute();
  // No time runs between the call and these checks, so the drags must be written by OpenParachute
  // itself, not by a later tick.
  EXPECT_FLOAT_EQ(w.body->Drag(), 10);
  EXPECT_FLOAT_EQ(w.body->AngularDrag(), 0.75f);
  EXPECT_EQ(w.player->State, CarState::Fly);

  w.player->OnButtonClick("Close_PR");
  EXPECT_FLOAT_EQ(w.body->Drag(), 0.01f);
  EXPECT_FLOAT_EQ(w.body->AngularDrag(), 0.01f);
  EXPECT_FALSE(w.parachute->IsActiveSelf());
  w.Run(0.5f);
  w.player->OpenParachute();  // opening again does not cancel the kill
  EXPECT_TRUE(w.car->engineRunning);
  // The kill is timed from the close: the engine still runs at 0.5 s and is off by 0.5 + 0.6 = 1.1
  // s, although the parachute was reopened in between.
  w.Run(0.6f);
  EXPECT_FALSE(w.car->engineRunning);
  EXPECT_EQ(w.car->fuelInput, 0);
  // The late kill stops the engine only; the drag of the reopened parachute stays.
  EXPECT_FLOAT_EQ(w.body->Drag(), 10);
}

TEST(PlayerControllerTest, LandingOnATileShowsItsScoreAndFreezesOnce) {
  CarWorld w;
  w.Tile(0, -50, 100);
  w.PlaceOn(0, 0.2f, -50);
  w.Run(0.1f);
  w.Start();
  w.Run(0.2f);
  ASSERT_EQ(w.player->State, CarState::Ground);
  EXPECT_EQ(w.score->text, "100");
  EXPECT_FALSE(w.body->IsKinematic());
  // Timeline after the start: free at 0.2 s, frozen by 1.2 s, free again by 3.2 s, and still free
  // at 7.2 s with the car resting on the same tile.
  w.Run(1.0f);
  EXPECT_TRUE(w.body->IsKinematic());
  EXPECT_EQ(w.player->freezeCount, 1);
  w.Run(2.0f);
  EXPECT_FALSE(w.body->IsKinematic());
  w.Run(4.0f);  // still on the tile: no second freeze
  EXPECT_EQ(w.player->freezeCount, 1);
  EXPECT_FALSE(w.body->IsKinematic());
}

TEST(PlayerControllerTest, ExemptTileShowsScoreAndALaterTileStartsTheFreeze) {
  CarWorld w;
  w.Tile(0, -50, 10, /*kinematic=*/true);
  w.Tile(0, -20, 50);
  w.PlaceOn(0, 0.2f, -50);
  w.Run(0.1f);
  w.Start();
  // Two seconds would be long enough for an ordinary tile to freeze the car, so a count of zero
  // shows that the exemption holds and not that the wait was too short.
  w.Run(2.0f);
  EXPECT_EQ(w.score->text, "10");
  EXPECT_EQ(w.player->freezeCount, 0);
  EXPECT_FALSE(w.player->isFirstTime);

  w.Launch({0, 0.2f + CarWorld::kRestHeight, -20}, {0, 0, 0});
  w.Run(0.2f);
  EXPECT_EQ(w.score->text, "50");
  w.Run(1.0f);
  EXPECT_EQ(w.player->freezeCount, 1);
  EXPECT_TRUE(w.body->IsKinematic());
}

TEST(PlayerControllerTest, RollingOffTheTilesWithinTheSecondCancelsTheFreeze) {
  CarWorld w;
  w.Tile(0, -50, 100);
  w.PlaceOn(0, 0.2f, -50);
  w.Run(0.1f);
  w.Start();
  w.Run(0.3f);
  ASSERT_EQ(w.score->text, "100");
  w.Launch({0, CarWorld::kRestHeight, 0}, {0, 0, 0});  // onto plain ground
  w.Run(0.2f);
  EXPECT_EQ(w.score->text, "0");
  w.Launch({0, 0.2f + CarWorld::kRestHeight, -50}, {0, 0, 0});  // and back on the tile
  // Three seconds back on the tile is well past the usual one-second wait. The score returns, but
  // leaving the tiles has used up the chance to freeze.
  w.Run(3.0f);
  EXPECT_EQ(w.score->text, "100");
  EXPECT_EQ(w.player->freezeCount, 0);
  EXPECT_FALSE(w.body->IsKinematic());
}

TEST(PlayerControllerTest, AHardLandingSunkIntoATileStillReadsTheTile) {
  // The wheels give way on a hard landing until the centre of mass is below the tile's top; the
  // tile under the car is still the one read, so its freeze goes on.
  CarWorld w;
  w.Tile(0, -50, 100);
  w.PlaceOn(0, 0.2f, -50);
  w.Run(0.1f);
  w.Start();
  w.Run(0.3f);
  ASSERT_EQ(w.score->text, "100");
  w.Launch({0, 0.3f, -50}, {0, -4, 0});  // centre of mass 0.1 below the tile's top
  bool readOff = false;
  // Stepping one tick at a time catches a score that drops out for a single tick, which one longer
  // run would hide.
  for (int tick = 0; tick < 10; ++tick) {
    w.Run(CarWorld::kTick);
    readOff = readOff || w.score->text != "100";
  }
  EXPECT_FALSE(readOff);
  w.Run(1.0f);
  EXPECT_EQ(w.player->freezeCount, 1);
}

TEST(PlayerControllerTest, PassingTheTargetDampsEveryLaterTick) {
  CarWorld w;
  w.variant.SetPosition({0, 0, 0});
  w.player->minDistanceBetweenTarget = 40;
  w.player->changeVelocityMulti = 45;  // 0.9 per tick
  w.Run(0.1f);
  w.Start();
  w.Launch({0, 100, 0}, {0, 0, 20});
  w.Run(0.1f);
  EXPECT_FALSE(w.player->isStartChangeVelo);  // 100 away
  w.Launch({0, 8, 0}, {0, 0, 20});
  w.Run(0.02f);
  EXPECT_TRUE(w.player->isStartChangeVelo);
  w.Run(0.1f);
  // The 0.1 s run holds five ticks, but only four factors are asked for, which leaves a tick of
  // slack: 20 * 0.9^4 is about 13.1.
  EXPECT_LT(w.body->Velocity().z, 20 * 0.9f * 0.9f * 0.9f * 0.9f);
  // Still applied after the landing: the car stops almost at once.
  w.Run(8);
  ASSERT_EQ(w.player->State, CarState::Ground);
  w.body->SetVelocity({0, 0, 10});
  w.Run(0.02f);
  // One tick takes 10 down to about 9, so 9.1 leaves a little room.
  EXPECT_LT(w.body->Velocity().z, 9.1f);
}

TEST(PlayerControllerTest, ButtonTextsAreExact) {
  CarWorld w;
  int loads = 0;
  w.engine.RegisterScene("Main", [&](sky::Engine&) { ++loads; });
  w.Run(0.1f);
  w.Start();
  w.Launch({0, 300, -50}, {0, 0, 0});
  // Near misses in case, trailing space and spelling must do nothing. The text that reloads is
  // "Realod", so the correctly spelled "Reload" belongs in this list.
  for (const char* text : {"open_PR", "Open_PR ", "Reload", "realod", ""}) {
    w.player->OnButtonClick(text);
    EXPECT_FALSE(w.player->IsParachuteOpen) << text;
  }
  // A load takes effect while a frame runs, so a wrongly accepted text would only show up after
  // this.
  w.Run(0.02f);
  EXPECT_EQ(loads, 0);
  w.player->OnButtonClick("Realod");
  w.Run(0.02f);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(w.engine.ActiveSceneName(), "Main");
}

TEST(PlayerControllerTest, DestroyedCarLeavesTheLevelStartedEvent) {
  {
    CarWorld w;
    w.Run(0.1f);
  }
  // The event is static and survives the world in the block above, so a handler left behind by the
  // destroyed controller would be called here.
  GameManagerBase::OnLevelStarted.Invoke();  // must not reach the destroyed car
  CarWorld w;
  w.Run(0.1f);
  w.Start();
  EXPECT_EQ(w.player->State, CarState::Ramp);
}

TEST(PlayerControllerTest, StartButtonSwapsScreens) {
  CarWorld w;
  sky::SceneObject& startScreen = w.engine.CreateObject("StartScreen");
  w.player->startScreen = &startScreen;
  w.Run(0.1f);
  w.player->StartButtonClick();
  EXPECT_FALSE(startScreen.IsActiveSelf());
  EXPECT_TRUE(w.canvas->IsActiveSelf());
}

TEST(PlayerControllerTest, CameraButtonCyclesTheDistanceList) {
  CarWorld w;
  auto* chase = w.engine.CreateObject("ChaseCamera").AddComponent<sky::ChaseCamera>();
  chase->thirdPersonDistance = 6;
  w.player->allCameraAngles = {4, 8, 12};
  w.Run(0.1f);
  // The index advances before the list is read, so the first press gives the second entry, 8, and
  // the third wraps round to 4. Each 0.6 s run lets the camera finish moving before the distance
  // is recorded.
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    w.player->OnButtonClick("Change_Camera");
    w.Run(0.6f);
    seen.push_back(chase->thirdPersonDistance);
  }
  EXPECT_EQ(seen, (std::vector<float>{8, 12, 4, 8}));

  // With a single entry the advance wraps straight back to index 0.
  w.player->allCameraAngles = {10};
  w.player->cameraAngleCountInt = 0;
  w.player->ChangeCameraAngleButtonClick();
  w.Run(0.6f);
  EXPECT_FLOAT_EQ(chase->thirdPersonDistance, 10);
}

TEST(PlayerControllerTest, CameraPressDuringATweenStartsFromWhereItStands) {
  CarWorld w;
  auto* chase = w.engine.CreateObject("ChaseCamera").AddComponent<sky::ChaseCamera>();
  chase->thirdPersonDistance = 0;
  w.player->allCameraAngles = {0, 20, 40};
  w.Run(0.1f);
  w.player->ChangeCameraAngleButtonClick();  // towards 20
  w.Run(0.2f);
  const float midway = chase->thirdPersonDistance;
  ASSERT_GT(midway, 0);
  ASSERT_LT(midway, 20);
  w.player->ChangeCameraAngleButtonClick();  // towards 40, from midway
  // The second press must not make the camera jump; the distance changes only as time runs.
  EXPECT_FLOAT_EQ(chase->thirdPersonDistance, midway);
  w.Run(0.1f);
  EXPECT_GT(chase->thirdPersonDistance, midway);
  w.Run(0.5f);
  EXPECT_FLOAT_EQ(chase->thirdPersonDistance, 40);
}

TEST(PlayerControllerTest, ChaseCameraOrbitsOnlyInFlightAndOnTheGround) {
  CarWorld w;
  auto* chase = w.engine.CreateObject("ChaseCamera").AddComponent<sky::ChaseCamera>();
  chase->orbitInput = {1, 0};
  chase->orbitSpeed = 50;  // one degree per physics tick
  w.RampUnderCar();
  w.Run(0.1f);
  w.Start();
  w.Run(0.2f);
  ASSERT_EQ(w.player->State, CarState::Ramp);
  EXPECT_FLOAT_EQ(chase->OrbitAngles().x, 0);
  w.Launch({0, 60, 0}, {0, 0, 0});
  w.Run(0.1f);  // five ticks in the air
  ASSERT_EQ(w.player->State, CarState::Fly);
  // The tolerance allows one tick more or less than the five expected.
  EXPECT_NEAR(chase->OrbitAngles().x, 5, 1.01f);
}

TEST(PlayerControllerTest, UnderTheParachuteTiltIsHeldAndTheCanopyPushesForward) {
  CarWorld w;
  w.player->clampX = 20;
  w.player->clampY = 20;
  w.player->clampZ = 10;
  w.player->flyForceFloat = 0.01f;
  w.Launch({0, 300, 0}, {0, 0, 0});
  w.body->SetRotation(sky::Math::FromEuler({50, 0, 0}));  // nose well down
  w.Run(0.02f);
  w.player->OpenParachute();
  // Two ticks are enough to bring the 50 degree pitch back to the 20 degree limit, with half a
  // degree of slack.
  w.Run(0.04f);
  const float pitch = PlayerController::WrapAngle(w.carObject.EulerAngles().x);
  EXPECT_LE(pitch, 20.5f);
  w.Run(1);
  EXPECT_GT(w.body->Velocity().z, 1);  // along the nose
  EXPECT_LT(w.body->Velocity().y, 0);
}

TEST(PlayerControllerTest, OnTheGroundThePulledBackStickBrakes) {
  CarWorld w;
  w.player->breakFloat = 0.8f;
  w.PlaceOn(0, 0, -50);
  w.Run(0.1f);
  // The level is never started in this test; Ground is reached from contact alone.
  ASSERT_EQ(w.player->State, CarState::Ground);
  sky::Input& input = w.engine.System<sky::Input>();
  input.FeedKey(sky::Key::Down, true);
  input.FeedKey(sky::Key::Right, true);
  w.Run(0.04f);
  EXPECT_FLOAT_EQ(w.car->input.handbrake, 0.8f);
  EXPECT_FLOAT_EQ(w.car->input.steering, 2);
  EXPECT_FLOAT_EQ(w.body->Drag(), 0.25f);
  EXPECT_FLOAT_EQ(w.body->AngularDrag(), 0.1f);
  input.FeedKey(sky::Key::Down, false);
  // Right is still held, so the handbrake going back to 0 depends on the Down key alone.
  w.Run(0.04f);
  EXPECT_FLOAT_EQ(w.car->input.handbrake, 0);
  EXPECT_TRUE(w.Shown(w.joystick));
}
