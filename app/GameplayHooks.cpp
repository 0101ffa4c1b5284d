// What the game plugs into the executable: the built-in player behind --autoplay, the check that
// ends a run whose car the simulation has lost, and the state dump's gameplay sections, the
// player car (state, score label, the tile under it, freezes), the computer cars (state and
// drag, so a dump shows whether a parachute opened; how far their race has come and where they
// came to rest), and the layout in play.
#include <memory>
#include <string>

#include "app/PlayRunner.h"
#include "app/RunCycleDump.h"
#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Label.h"
#include "engine/vehicle/CarController.h"
#include "gameplay/AIController.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/LevelLayouts.h"
#include "gameplay/PlayerController.h"
#include "gameplay/RivalRace.h"
#include "gameplay/ScoreObj.h"

namespace skyramp {
namespace {

using nlohmann::json;

const char* StateName(CarState state) {
  switch (state) {
    case CarState::Default:
      return "Default";
    case CarState::Ramp:
      return "Ramp";
    case CarState::Fly:
      return "Fly";
    case CarState::Ground:
      return "Ground";
  }
  return "?";
}

json Vector(const sky::Vec3& v) {
  return json::array({v.x, v.y, v.z});
}

json Car(const sky::Engine&) {
  const PlayerController* car = PlayerController::Instance();
  if (!car) return nullptr;
  json out;
  out["state"] = StateName(car->State);
  out["scoreLabel"] = car->Score ? json(car->Score->text) : json(nullptr);
  out["isParachuteOpen"] = car->IsParachuteOpen;
  out["isGroundTouch"] = car->isGroundTouch;
  out["freezeCount"] = car->freezeCount;
  out["position"] = Vector(car->Object().Position());
  out["groundVariant"] = car->targetObj ? json(car->targetObj->Name()) : json(nullptr);
  if (car->m_Rigidbody) {
    out["speed"] = glm::length(car->m_Rigidbody->Velocity());
    out["isKinematic"] = car->m_Rigidbody->IsKinematic();
  }
  // What the car's own downward ray meets now: the score tile, or null off the tiles.
  json tile = nullptr;
  std::string under = "none";
  if (car->m_CarController) {
    sky::RaycastHit hit;
    const sky::Vec3 origin = car->m_CarController->CenterOfMassObject().Position();
    if (sky::PhysicsWorld::Current().Raycast(origin, {0, -1, 0}, car->rayDistance, hit)) {
      under = hit.collider ? hit.collider->Tag() : "none";
      if (const ScoreObj* s = hit.object ? hit.object->GetComponent<ScoreObj>() : nullptr)
        tile = {{"scoreInt", s->scoreInt}, {"isKinematicObj", s->isKinematicObj}};
    }
  }
  out["tileUnder"] = tile;
  out["underTag"] = under;
  return out;
}

json AiCars(const sky::Engine& engine) {
  json out = json::array();
  for (const AIController* ai : engine.FindAll<AIController>(true)) {
    json car;
    car["name"] = ai->Object().Name();
    car["state"] = StateName(static_cast<CarState>(ai->Ai_state));
    car["parachuteOpen"] = ai->m_ParachuteOpened;
    car["progress"] = ai->m_Progress();
    car["position"] = Vector(ai->Object().Position());
    if (ai->Ai_rigidbody) {
      car["drag"] = ai->Ai_rigidbody->Drag();
      car["angularDrag"] = ai->Ai_rigidbody->AngularDrag();
    }
    if (const RivalRace* race = ai->Object().GetComponent<RivalRace>()) {
      car["race"] = RivalRace::StageName(race->CurrentStage());
      car["restingPlace"] = race->RestingPlace() ? Vector(*race->RestingPlace()) : json(nullptr);
    }
    out.push_back(car);
  }
  return out;
}

json Layout(const sky::Engine&) {
  const LevelLayouts* layouts = LevelLayouts::Instance();
  if (!layouts || !layouts->Current()) return nullptr;
  return {{"name", layouts->CurrentName()},
          {"round", layouts->Round()},
          {"count", layouts->m_Layouts.size()}};
}

// A player car whose state is no longer a number never comes back: nothing of the run after
// that means anything, and an autoplayed run would only wait for its time limit.
std::string LostCar(const sky::Engine& engine) {
  const PlayerController* car = PlayerController::Instance();
  if (!car) return {};
  const sky::SceneObject& object = car->Object();
  const char* lost = nullptr;
  if (!sky::Math::IsFinite(object.Position()))
    lost = "position";
  else if (!sky::Math::IsFinite(object.Rotation()))
    lost = "rotation";
  else if (car->m_Rigidbody && !sky::Math::IsFinite(car->m_Rigidbody->Velocity()))
    lost = "velocity";
  if (!lost) return {};
  return "the player car's " + std::string(lost) + " is not a finite number at frame " +
         std::to_string(engine.Time().frameCount) +
         ": the physics simulation broke down, the run stops";
}

// One line at the end of an autoplayed run, from the built-in player, and how the level ended.
std::string AutoplayResult(const sky::Engine& engine) {
  const AutoPlayer* player = engine.FindSystem<AutoPlayer>();
  return (player ? player->ResultLine() : "autoplay: no built-in player in this run") +
         LevelOutcome(engine);
}

const bool kGameplaySectionsRegistered = [] {
  StateDump::Register("car", Car);
  StateDump::Register("aiCars", AiCars);
  StateDump::Register("layout", Layout);
  RegisterAutoplay(
      {[](sky::Engine& engine) { engine.AddSystem(std::make_unique<AutoPlayer>(engine)); },
       AutoplayResult});
  RegisterRunCheck(LostCar);
  return true;
}();

}  // namespace
}  // namespace skyramp
