#pragma once
// A small world for the player car: a ground tagged "Ground", a row of score tiles, a ramp
// block, and a car with its controls, built in code.
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/ChaseCamera.h"
#include "framework/ExtendedButton.h"
#include "framework/GameManagerBase.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ScoreObj.h"

struct CarWorld {
  static constexpr float kTick = 0.02f;

  sky::Engine engine;
  sky::SceneObject& ground = engine.CreateObject("Ground");
  sky::SceneObject& field = engine.CreateObject("GroundContainer");
  sky::SceneObject& variant = engine.CreateObject("Field", &field);
  sky::SceneObject& carObject = engine.CreateObject("Car");
  sky::Rigidbody* body = nullptr;
  sky::CarController* car = nullptr;
  PlayerController* player = nullptr;
  ExtendedButton* gas = nullptr;
  sky::Button* open = nullptr;
  sky::Button* close = nullptr;
  sky::Joystick* joystick = nullptr;
  sky::Label* score = nullptr;
  sky::SceneObject* parachute = nullptr;
  sky::SceneObject* canvas = nullptr;

  CarWorld() {
    sky::Log::SetConsoleEnabled(false);
    ground.SetTag("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<sky::BoxCollider>()->SetSize({400, 1, 400});
    variant.SetActive(false);

    canvas = &engine.CreateObject("Buttons");
    gas = engine.CreateObject("Gas", canvas).AddComponent<ExtendedButton>();
    open = engine.CreateObject("Open_parasuit", canvas).AddComponent<sky::Button>();
    close = engine.CreateObject("Close_parasuit", canvas).AddComponent<sky::Button>();
    joystick = engine.CreateObject("Joystick", canvas).AddComponent<sky::Joystick>();
    score = engine.CreateObject("Score").AddComponent<sky::Label>();
    score->text = "Score";

    carObject.SetPosition({0, 60, -50});  // in the air until a test places it
    carObject.AddComponent<sky::BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    body = carObject.AddComponent<sky::Rigidbody>();
    body->SetMass(1200);
    car = carObject.AddComponent<sky::CarController>();
    car->CenterOfMassObject().SetLocalPosition({0, -0.2f, 0});
    car->AddFourWheels(0.8f, 1.3f, -1.3f, -0.3f, 0.35f);
    parachute = &engine.CreateObject("Parachute", &carObject);
    parachute->SetActive(false);

    player = carObject.AddComponent<PlayerController>();
    player->Gas = gas;
    player->Open_parasuit = open;
    player->Close_parasuit = close;
    player->m_Joystick = joystick;
    player->m_Rigidbody = body;
    player->m_CarController = car;
    player->ParachuteObj = parachute;
    player->Score = score;
    player->rayDistance = 5;
    player->groundContainer = &field;
    player->buttonCanvasObj = canvas;
  }

  ~CarWorld() { sky::Input::Current().Clear(); }

  // A tile of the ground field at (x, z), its top 0.2 above the ground.
  ScoreObj& Tile(float x, float z, int points, bool kinematic = false, float size = 6) {
    sky::SceneObject& tile = engine.CreateObject("Tile" + std::to_string(points), &variant);
    tile.SetTag("ScoreObj");
    tile.SetPosition({x, 0.1f, z});
    tile.AddComponent<sky::BoxCollider>()->SetSize({size, 0.2f, size});
    ScoreObj* s = tile.AddComponent<ScoreObj>();
    s->scoreInt = points;
    s->isKinematicObj = kinematic;
    return *s;
  }

  // Height of the car's origin above a surface when it rests on its wheels.
  static constexpr float kRestHeight = 0.568f;

  // Puts the car at rest on a surface whose top is at `top`.
  void PlaceOn(float x, float top, float z) { carObject.SetPosition({x, top + kRestHeight, z}); }

  // A flat block tagged "Ramp" under the car, which stands on it.
  void RampUnderCar() {
    sky::SceneObject& ramp = engine.CreateObject("Ramp");
    ramp.SetTag("Ramp");
    ramp.SetPosition({0, 0.25f, -50});
    ramp.AddComponent<sky::BoxCollider>()->SetSize({10, 0.5f, 20});
    PlaceOn(0, 0.5f, -50);
  }

  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kTick + 0.5f), kTick); }
  void Start() { GameManagerBase::OnLevelStarted.Invoke(); }
  // Puts the car in the air at (x, height, z), moving with `velocity`.
  void Launch(sky::Vec3 at, sky::Vec3 velocity) {
    body->SetPosition(at);
    body->SetVelocity(velocity);
    body->SetAngularVelocity({0, 0, 0});
  }
  bool Shown(const sky::Component* c) const { return c->Object().IsActiveSelf(); }
};
