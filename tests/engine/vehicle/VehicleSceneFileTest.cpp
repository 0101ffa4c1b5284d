/*
 * Takes a car scene written as JSON through its whole life: parse, build, drive, write and reload.
 * The parsed document is built twice, once in a throwaway engine to get the text the writer
 * produces and once in the engine that is driven. After twelve simulated seconds the car's place,
 * speed and trigger contact are checked, then the saved text is built once more and must be
 * written back identical.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneFile.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplinePath.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/PathDriver.h"

namespace {

// An authored computer car on a field, driven along its path, with a trigger at the end.
const char* kScene = R"({"objects": [
  {"id": 1, "name": "Ground", "tag": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [400, 1, 400]}}]},
  {"id": 2, "name": "Car", "position": [0, 0.8, 0], "components": [
    {"type": "BoxCollider", "fields": {"size": [1.8, 0.6, 4]}},
    {"type": "Rigidbody", "fields": {"mass": 1200, "angularDrag": 0.1}},
    {"type": "CarController", "fields": {"centerOfMass": 3, "maxEngineRpm": 6500,
      "wheels": [
        {"position": [-0.8, -0.3, 1.3], "steered": true, "visual": 4},
        {"position": [0.8, -0.3, 1.3], "steered": true},
        {"position": [-0.8, -0.3, -1.3], "handbrake": true},
        {"position": [0.8, -0.3, -1.3], "handbrake": true}]}},
    {"type": "PathDriver", "fields": {"path": 5, "targetSpeedKmh": 40}}]},
  {"id": 3, "name": "CenterOfMass", "parent": 2, "position": [0, -0.2, 0]},
  {"id": 4, "name": "WheelFL", "parent": 2},
  {"id": 5, "name": "Path", "components": [
    {"type": "SplinePath", "fields": {"points": [[0, 0, 0], [0, 0, 50], [0, 0, 100]]}}]},
  {"id": 6, "name": "Finish", "position": [0, 1, 60], "components": [
    {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 3}}]}
]})";

// Counts trigger entries on the object it is added to, so a contact that is reported again on
// later ticks would show as more than one.
struct Entered : sky::Component {
  int enters = 0;
  void OnTriggerEnter(sky::Collider&) override { ++enters; }
};

TEST(VehicleSceneFile, AuthoredCarDrivesItsPathAndWritesBackUnchanged) {
  sky::Engine engine;
  sky::Json document;
  ASSERT_TRUE(sky::SceneFile::ParseJson(kScene, "track.json", document));
  // The text comes from an engine that never runs a frame, so driving cannot alter it. Later
  // comparison is between two outputs of the writer, which keeps the layout of the hand-written
  // source out of it.
  const std::string authored = [&] {
    sky::Engine fresh;
    EXPECT_TRUE(sky::SceneFile::Build(fresh, document, "track.json"));
    return sky::SceneFile::ToText(sky::SceneFile::WriteScene(fresh));
  }();
  auto built = sky::SceneFile::Build(engine, document, "track.json");
  ASSERT_TRUE(built) << built.Error().ToString();

  auto* car = engine.FindByPath("Car")->GetComponent<sky::CarController>();
  auto* body = engine.FindByPath("Car")->GetComponent<sky::Rigidbody>();
  ASSERT_TRUE(car && body);
  EXPECT_EQ(body->Mass(), 1200);
  EXPECT_EQ(car->wheels.size(), 4u);
  // The file names the centre of mass by id 3; after the build that number must have become a
  // reference to the child object.
  EXPECT_EQ(car->centerOfMass.Get(), engine.FindByPath("Car/CenterOfMass"));
  // Added after the build and to this engine alone, so the counter is not part of the saved text.
  auto* finish = engine.FindByPath("Finish")->AddComponent<Entered>();

  // 600 frames of 0.02 s make 12 s. At 40 km/h, about 11 m/s, that is ample to pass the trigger,
  // which spans z = 57 to 63.
  engine.RunFrames(600, 0.02f);
  EXPECT_TRUE(car->IsGrounded());
  EXPECT_GT(car->Object().Position().z, 62);
  EXPECT_NEAR(car->Object().Position().x, 0, 0.5f);
  EXPECT_NEAR(car->figures.speedKmh, 40, 5);
  EXPECT_EQ(finish->enters, 1);
  EXPECT_NEAR(body->CenterOfMass().y, -0.2f, 1e-5f);

  // Fields survive a write and a reload unchanged.
  EXPECT_NE(authored.find("\"isTrigger\": true"), std::string::npos);
  sky::Engine again;
  ASSERT_TRUE(sky::SceneFile::ParseJson(authored, "saved.json", document));
  ASSERT_TRUE(sky::SceneFile::Build(again, document, "saved.json"));
  EXPECT_EQ(sky::SceneFile::ToText(sky::SceneFile::WriteScene(again)), authored);
}

}  // namespace
