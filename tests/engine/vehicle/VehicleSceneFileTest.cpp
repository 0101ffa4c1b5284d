/*
 * Builds scenes holding a wheeled car from JSON text and checks both outcomes of loading. One test
 * loads an authored scene, lets the car follow its spline through a trigger sphere, then compares
 * two writings of that scene for equality. The other runs a table of scenes, most of them put
 * together from field snippets, and expects Build to fail with an exact path and message.
 * ParseJson has to succeed before Build gets the document, so a refusal there concerns the values
 * and not the JSON syntax.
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

// Placed on the Finish object, whose sphere collider is a trigger, to count how often something
// enters it.
struct Entered : sky::Component {
  int enters = 0;
  void OnTriggerEnter(sky::Collider&) override { ++enters; }
};

TEST(VehicleSceneFile, AuthoredCarDrivesItsPathAndWritesBackUnchanged) {
  sky::Engine engine;
  sky::Json document;
  ASSERT_TRUE(sky::SceneFile::ParseJson(kScene, "track.json", document));
  // The reference text comes from an engine that never runs a frame, so it holds the authored
  // values and not those of a car that has moved. It is a written scene rather than kScene itself,
  // so the layout of the literal above does not matter to the comparison at the end.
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
  // The file gives centerOfMass as id 3; Build has to turn that number into a reference to the
  // object parented to the car.
  EXPECT_EQ(car->centerOfMass.Get(), engine.FindByPath("Car/CenterOfMass"));
  // Added only after the reference text was taken, so this extra component cannot show up in it.
  auto* finish = engine.FindByPath("Finish")->AddComponent<Entered>();

  // 600 steps of 0.02 s are 12 s. 40 km/h is about 11.1 m/s, so 62 units take under 6 s at full
  // speed and the rest is room for pulling away.
  engine.RunFrames(600, 0.02f);
  EXPECT_TRUE(car->IsGrounded());
  EXPECT_GT(car->Object().Position().z, 62);
  // The path runs straight along z at x = 0, so x is the car's sideways distance from it.
  EXPECT_NEAR(car->Object().Position().x, 0, 0.5f);
  EXPECT_NEAR(car->figures.speedKmh, 40, 5);
  EXPECT_EQ(finish->enters, 1);
  // The marker object stands at y -0.2 under the car, and the body must have taken its centre of
  // mass from there.
  EXPECT_NEAR(body->CenterOfMass().y, -0.2f, 1e-5f);

  // Fields survive a write and a reload unchanged.
  EXPECT_NE(authored.find("\"isTrigger\": true"), std::string::npos);
  // A new engine again, so nothing of the driven car can leak into the second writing. The
  // document variable is reused and now holds the saved text.
  sky::Engine again;
  ASSERT_TRUE(sky::SceneFile::ParseJson(authored, "saved.json", document));
  ASSERT_TRUE(sky::SceneFile::Build(again, document, "saved.json"));
  EXPECT_EQ(sky::SceneFile::ToText(sky::SceneFile::WriteScene(again)), authored);
}

}  // namespace

namespace {

// A car under a parent for the table below: `body` and `car` are the fields of its Rigidbody
// and CarController.
std::string CarScene(const std::string& body, const std::string& car,
                     const std::string& scale = "[1, 1, 1]",
                     const std::string& parentScale = "[1, 1, 1]") {
  // The car snippet must not be empty, because a comma and the wheels follow it directly; the body
  // snippet has its braces to itself.
  return R"({"objects": [
    {"id": 1, "name": "Rig", "scale": )" +
         parentScale + R"(},
    {"id": 2, "name": "Car", "parent": 1, "scale": )" +
         scale + R"(, "components": [
      {"type": "BoxCollider", "fields": {"size": [1.8, 0.6, 4]}},
      {"type": "Rigidbody", "fields": {)" +
         body + R"(}},
      {"type": "CapsuleCollider", "fields": {"direction": 1}},
      {"type": "CarController", "fields": {)" +
         car + R"(, "wheels": [{"radius": 0.35}, {"radius": 0.35}]}}]}]})";
}

// Values no car can have are refused where the file gives them, before anything of the file
// is left; the simulation would otherwise turn them into a position that is not a number.
TEST(VehicleSceneFile, PhysicallyImpossibleValuesAreRefusedAtTheirPath) {
  // Paths count array positions from 0, not ids: /objects/1 is the car with id 2, and its
  // components 1 and 3 are the Rigidbody and the CarController.
  const std::string fields = "/objects/1/components/";
  // These two are sound values for the half of the car that a case does not test, so each case has
  // a single fault to report.
  const std::string kMass = R"("mass": 1200)";
  const std::string kRevs = R"("maxEngineRpm": 6500)";
  // The path names the narrowest place at fault: one field, one wheel's radius, or the whole
  // fields object when two values only clash with each other, as idleRpm 7000 does with
  // maxEngineRpm 6500. A zero scale is reported at the object that has it, even when the Rigidbody
  // needing it sits on a child.
  const struct {
    std::string text;
    std::string path;
    std::string message;
  } cases[] = {
      {CarScene(R"("mass": 0)", kRevs), fields + "1/fields/mass", "must be above 0, got 0.0"},
      {CarScene(R"("mass": -5)", kRevs), fields + "1/fields/mass", "must be above 0, got -5.0"},
      {CarScene(R"("drag": -0.5)", kRevs), fields + "1/fields/drag", "must be 0 or more, got -0.5"},
      {CarScene(R"("angularDrag": -1)", kRevs), fields + "1/fields/angularDrag",
       "must be 0 or more, got -1.0"},
      {CarScene(kMass, kRevs, "[1, 0, 1]"), "/objects/1/scale",
       "a scale of 0 on an axis, where the Rigidbody needs a non-zero scale"},
      {CarScene(kMass, kRevs, "[1, 1, 1]", "[0, 0, 0]"), "/objects/0/scale",
       "a scale of 0 on an axis, where the Rigidbody of /objects/1 below needs a non-zero scale"},
      {R"({"objects": [{"id": 1, "name": "Pill", "components": [
        {"type": "CapsuleCollider", "fields": {"direction": 3}}]}]})",
       "/objects/0/components/0/fields/direction", "must be 0, 1 or 2 (the x, y or z axis), got 3"},
      {CarScene(kMass, R"("maxEngineRpm": 0)"), fields + "3/fields/maxEngineRpm",
       "must be above 0, got 0.0"},
      {CarScene(kMass, R"("idleRpm": -900)"), fields + "3/fields/idleRpm",
       "must be 0 or more, got -900.0"},
      {CarScene(kMass, R"("maxEngineRpm": 6500, "idleRpm": 7000)"), fields + "3/fields",
       "idleRpm 7000.0 is above maxEngineRpm 6500.0"},
      {CarScene(kMass, R"("airDrag": -0.45)"), fields + "3/fields/airDrag",
       "must be 0 or more, got -0.45"},
      {CarScene(kMass, R"("suspensionRestLength": -0.3)"), fields + "3/fields/suspensionRestLength",
       "must be 0 or more, got -0.3"},
      {R"({"objects": [{"id": 1, "name": "Car", "components": [{"type": "Rigidbody"},
        {"type": "CarController", "fields": {"wheels": [{"radius": 0.35}, {"radius": 0}]}}]}]})",
       "/objects/0/components/1/fields/wheels/1/radius", "must be above 0, got 0.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + ": " + c.message);
    sky::Engine engine;
    sky::Json document;
    ASSERT_TRUE(sky::SceneFile::ParseJson(c.text, "car.json", document));
    auto built = sky::SceneFile::Build(engine, document, "car.json");
    // Must stop the test here, since the error below can only be read from a failed build.
    ASSERT_FALSE(built);
    EXPECT_EQ(built.Error().path, c.path);
    EXPECT_EQ(built.Error().message, c.message);
    // Even when the fault lies in the second object, nothing of the first may remain. The engine
    // is new for each case, so the count speaks for this build alone.
    EXPECT_EQ(engine.ObjectCount(), 0u);
  }
  // The same car with sound values loads; so does a zero scale where no body is.
  for (const std::string& sound :
       {CarScene(R"("mass": 1e-3, "drag": 0, "angularDrag": 0)",
                 R"("maxEngineRpm": 6500, "idleRpm": 6500, "airDrag": 0)"),
        std::string(R"({"objects": [{"id": 1, "name": "Hidden", "scale": [0, 0, 0], "components":
          [{"type": "BoxCollider"}]}]})")}) {
    // The first scene sits on the limits: a mass just above 0, drags of exactly 0, and an idleRpm
    // equal to maxEngineRpm, which passes because only a higher one is refused.
    sky::Engine engine;
    sky::Json document;
    ASSERT_TRUE(sky::SceneFile::ParseJson(sound, "car.json", document));
    auto built = sky::SceneFile::Build(engine, document, "car.json");
    EXPECT_TRUE(built) << built.Error().ToString();
  }
}

}  // namespace
