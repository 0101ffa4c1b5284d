/*
 * Gives the vehicle tests a ready car. Constructing the scene builds a tagged ground whose top
 * face lies at y = 0 and, above it, a chassis of mass 1200 with a controller and four wheels.
 * Tests reach the car through raw pointers to components the engine's objects carry, and call Run
 * to step time in kTick frames.
 */
#pragma once
// A car on a wide flat ground, for the vehicle tests.
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/CarController.h"

namespace sky::testing_car {

constexpr float kTick = 0.02f;

struct CarScene {
  Engine engine;
  CarController* car = nullptr;
  Rigidbody* body = nullptr;

  explicit CarScene(float height = 1.0f) {
    SceneObject& ground = engine.CreateObject("ground");
    ground.SetTag("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>()->SetSize({12000, 1, 12000});

    SceneObject& chassis = engine.CreateObject("car");
    chassis.SetPosition({0, height, 0});
    chassis.AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4});
    body = chassis.AddComponent<Rigidbody>();
    body->SetMass(1200);
    car = chassis.AddComponent<CarController>();
    car->CenterOfMassObject().SetLocalPosition({0, -0.2f, 0});
    car->AddFourWheels(0.8f, 1.3f, -1.3f, -0.3f, 0.35f);
    for (std::size_t i = 0; i < car->wheels.size(); ++i)
      car->wheels[i].visual = &engine.CreateObject("wheel" + std::to_string(i), &chassis);
  }

  // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under 25 for half a
  // second still runs 25.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kTick + 0.5f), kTick); }
  float ForwardSpeed() const { return glm::dot(body->Velocity(), Math::kForward); }
};

}  // namespace sky::testing_car
