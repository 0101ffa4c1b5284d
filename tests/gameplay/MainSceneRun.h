#pragma once
// The authored Main scene, loaded fresh for a test with the stores and the run's carried-over
// level cleared before and after; runs frames and places the car.
#include <gtest/gtest.h>

#include "engine/assets/JsonAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "framework/GameManagerBase.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RunReferee.h"

struct MainSceneRun : ::testing::Test {
  sky::Engine engine;

  void SetUp() override {
    sky::Log::SetConsoleEnabled(false);
    sky::SettingsStore::ResetCurrent();
    GameManagerBase::ResetEvents();
    RunReferee::ForgetCarryOver();
    sky::InstallJsonAssets(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    engine.RunFrame(1.0f / 60);
  }
  void TearDown() override {
    RunReferee::ForgetCarryOver();
    GameManagerBase::ResetEvents();
    sky::SettingsStore::ResetCurrent();
  }

  PlayerController& Car() { return *PlayerController::Instance(); }
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60), 1.0f / 60); }
  // Puts the car upright at `at`, moving at `velocity` without spinning.
  void PlaceCar(sky::Vec3 at, sky::Vec3 velocity = {0, 0, 0}) {
    sky::Rigidbody& body = *Car().m_Rigidbody;
    body.SetPosition(at);
    body.SetRotation(sky::Quat(1, 0, 0, 0));
    body.SetVelocity(velocity);
    body.SetAngularVelocity({0, 0, 0});
  }
};
