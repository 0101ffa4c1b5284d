#include "gameplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/CarController.h"
#include "framework/MenuManagerBase.h"
#include "framework/StorageManagerBase.h"
#include "gameplay/LevelLayouts.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ScoreObj.h"

namespace {

// Fingers: one per control, so holding one never lifts another.
constexpr int kTapFinger = 0;
constexpr int kGasFinger = 1;
constexpr int kStickFinger = 2;

struct ScreenRect {
  sky::Vec2 centre;
  sky::Vec2 half;
};

std::optional<ScreenRect> ScreenRectOf(const sky::SceneObject& object) {
  const auto* rect = object.GetComponent<sky::RectTransform>();
  if (!rect) return std::nullopt;
  const sky::Canvas* canvas = rect->OwningCanvas();
  if (!canvas) return std::nullopt;
  const sky::Rect r = rect->CanvasRect();
  const sky::Vec2 lo = canvas->CanvasToScreen(r.min);
  const sky::Vec2 hi = canvas->CanvasToScreen(r.Max());
  return ScreenRect{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

sky::SceneObject* AutoPlayer::FindActive(const std::string& name) const {
  sky::Ref<sky::SceneObject>& cached = controls_[name];
  if (!cached) {
    engine_.ForEachObject([&](sky::SceneObject& o) {
      if (!cached && o.Name() == name) cached = &o;
    });
  }
  return cached && cached->IsActiveInHierarchy() ? cached.Get() : nullptr;
}

// The highest-scoring tile of the active ground field that the flight can still reach: ahead
// of the car and short of where it would come down with the canopy closed (the canopy only
// shortens a flight). Of equal scores the nearest wins; with none in reach, the best of all.
const ScoreObj* AutoPlayer::BestTile() const {
  if (bestTile_) return bestTile_.Get();
  const PlayerController* car = PlayerController::Instance();
  if (!car || !car->m_Rigidbody) return nullptr;
  const sky::Vec3 p = car->Object().Position();
  const sky::Vec3 v = car->m_Rigidbody->Velocity();
  auto better = [&](const ScoreObj* a, const ScoreObj* b) {  // a over b
    if (!b) return true;
    if (a->scoreInt != b->scoreInt) return a->scoreInt > b->scoreInt;
    return glm::distance(a->Object().Position(), p) < glm::distance(b->Object().Position(), p);
  };
  const ScoreObj* best = nullptr;
  const ScoreObj* reachable = nullptr;
  for (const ScoreObj* tile : engine_.FindAll<ScoreObj>()) {
    if (better(tile, best)) best = tile;
    const sky::Vec3 t = tile->Object().Position();
    const sky::Vec2 ahead(t.x - p.x, t.z - p.z);
    const sky::Vec2 along(v.x, v.z);
    const float height = p.y - t.y;
    if (height <= 0 || glm::dot(ahead, along) <= 0) continue;
    const float fall = (v.y + std::sqrt(v.y * v.y + 2 * 9.81f * height)) / 9.81f;
    if (glm::length(ahead) <= glm::length(along) * fall && better(tile, reachable))
      reachable = tile;
  }
  bestTile_ = const_cast<ScoreObj*>(reachable ? reachable : best);
  return bestTile_.Get();
}

int AutoPlayer::BestScoreOnField() const {
  int best = 0;
  bool any = false;
  for (const ScoreObj* tile : engine_.FindAll<ScoreObj>())
    if (!any || tile->scoreInt > best) best = tile->scoreInt, any = true;
  return best;
}

std::optional<sky::Vec2> AutoPlayer::CentreOf(const char* name) const {
  const sky::SceneObject* object = FindActive(name);
  if (!object) return std::nullopt;
  if (auto rect = ScreenRectOf(*object)) return rect->centre;
  return std::nullopt;
}

void AutoPlayer::Tap(const char* name, int finger) {
  if (auto at = CentreOf(name)) {
    sky::Input& input = sky::Input::Current();
    input.FeedTouch(finger, sky::PointerSample::Kind::Down, *at);
    input.FeedTouch(finger, sky::PointerSample::Kind::Up, *at);
  }
}

void AutoPlayer::Steer(sky::Vec2 stick) {
  sky::Input& input = sky::Input::Current();
  if (!stickDown_) {
    const sky::SceneObject* object = FindActive("Joystick");
    if (!object) return;
    auto rect = ScreenRectOf(*object);
    const auto* joystick = object->GetComponent<sky::Joystick>();
    if (!rect || !joystick) return;
    const sky::Vec2 size = object->GetComponent<sky::RectTransform>()->Size();
    if (size.x <= 0 || size.y <= 0) return;
    stickCentre_ = rect->centre;
    // The knob's travel, from the base's units to screen pixels.
    stickTravel_ = rect->half / (size * 0.5f) * joystick->Travel();
    input.FeedTouch(kStickFinger, sky::PointerSample::Kind::Down, *stickCentre_);
    stickAt_ = *stickCentre_;
    stickDown_ = true;
  }
  stick = glm::clamp(stick, sky::Vec2(-1), sky::Vec2(1));
  // A finger that stays put sends no move.
  const sky::Vec2 at = *stickCentre_ + stick * stickTravel_;
  if (glm::distance(at, stickAt_) < 0.5f) return;
  stickAt_ = at;
  input.FeedTouch(kStickFinger, sky::PointerSample::Kind::Move, at);
}

void AutoPlayer::LiftJoystick() {
  if (!stickDown_) return;
  sky::Input::Current().FeedTouch(kStickFinger, sky::PointerSample::Kind::Up, *stickCentre_);
  stickDown_ = false;
}

void AutoPlayer::Enter(Phase phase) {
  phase_ = phase;
  phaseStart_ = engine_.Time().time;
}

void AutoPlayer::OnFrameStart() {
  const double now = engine_.Time().time;
  const double inPhase = now - phaseStart_;
  if (phase_ != Phase::Done && now > timeLimit) {
    Enter(Phase::Done);
    playEnd_ = now;
    engine_.RequestQuit();
    return;
  }
  PlayerController* car = PlayerController::Instance();
  if (!car || !car->m_Rigidbody) return;
  sky::Rigidbody& body = *car->m_Rigidbody;
  sky::Input& input = sky::Input::Current();

  switch (phase_) {
    case Phase::Start:
      // Give the scene a moment to settle, as a person reads the start screen.
      if (inPhase > 0.5 && CentreOf("Tap To Start")) {
        Tap("Tap To Start", kTapFinger);
        playStart_ = now;
        if (const auto* storage = engine_.FindFirst<StorageManagerBase>(true))
          playedLevel_ = storage->GetCurrentLevel();
        Enter(Phase::WaitRamp);
      }
      break;
    case Phase::WaitRamp:
      if (car->State == CarState::Ramp) {
        if (auto gas = CentreOf("Gas")) {
          input.FeedTouch(kGasFinger, sky::PointerSample::Kind::Down, *gas);
          gasCentre_ = *gas;
          gasDown_ = true;
          Enter(Phase::Gas);
        }
      }
      break;
    case Phase::Gas:
      if (car->State == CarState::Fly) {
        if (gasDown_) input.FeedTouch(kGasFinger, sky::PointerSample::Kind::Up, gasCentre_);
        gasDown_ = false;
        Enter(Phase::TakeOff);
      }
      break;
    case Phase::TakeOff:
      // Clear of the lip first, so the canopy does not catch on the ramp.
      if (car->State == CarState::Ground) {
        Enter(Phase::Landed);
      } else if (car->IsParachuteOpen) {
        Enter(Phase::Flight);
      } else if (inPhase > openDelay && now - lastTap_ > 0.2 && CentreOf("Open_parasuit") &&
                 WithinGlide(*car)) {
        Tap("Open_parasuit", kTapFinger);
        lastTap_ = now;
      }
      break;
    case Phase::Flight:
      if (car->State == CarState::Ground) {
        Enter(Phase::Landed);
        break;
      }
      if (car->IsParachuteOpen) Steer(FlightStick(*car, body));
      break;
    case Phase::Landed: {
      // Pull the stick back to brake until the car stands, then let go.
      const float speed = glm::length(body.Velocity());
      if (speed > 0.3f && !body.IsKinematic()) {
        Steer({0, -1});
      } else {
        LiftJoystick();
      }
      if (speed < 0.3f || body.IsKinematic()) {
        if (restSince_ < 0) restSince_ = now;
      } else {
        restSince_ = -1;
      }
      // At rest, and past the one-second wait and two-second hold of the freeze.
      if (restSince_ >= 0 && now - restSince_ > 1.0 && inPhase > 4.0 && !body.IsKinematic()) {
        LiftJoystick();
        Enter(Phase::Done);
        cameToRest_ = true;
        playEnd_ = now;
        doneSince_ = engine_.Time().unscaledTime;
      }
      break;
    }
    case Phase::Done:
      QuitOnLevelEndScreen();
      break;
  }
}

// The level ends once the car has settled; the run ends a moment after its end screen opened
// (the failure screens open a second or so later), or without one after a few seconds.
void AutoPlayer::QuitOnLevelEndScreen() {
  const double real = engine_.Time().unscaledTime;
  const auto* menus = engine_.FindFirst<MenuManagerBase>(true);
  const bool onEndScreen = menus && (menus->IsScreenOpened("Screen_LevelComplete") ||
                                     menus->IsScreenOpened("Screen_LevelFailedwithRevive") ||
                                     menus->IsScreenOpened("Screen_LevelFailed"));
  if (onEndScreen && endScreenSince_ < 0) endScreenSince_ = real;
  if ((endScreenSince_ >= 0 && real - endScreenSince_ > 1.0) || real - doneSince_ > 5.0)
    engine_.RequestQuit();
}

// Opens once the best tile is within reach of a stretched glide (or the ground is near): later
// than that the canopy can still shorten the flight by diving, never lengthen it.
bool AutoPlayer::WithinGlide(const PlayerController& car) const {
  const ScoreObj* tile = BestTile();
  if (!tile) return true;
  const sky::Vec3 p = car.Object().Position();
  const sky::Vec3 t = tile->Object().Position();
  const float distance = glm::length(sky::Vec2(t.x - p.x, t.z - p.z));
  const float height = p.y - t.y;
  return height < 6 || distance <= glideReach * height + 3;
}

sky::Vec2 AutoPlayer::FlightStick(const PlayerController& car, const sky::Rigidbody& body) const {
  const ScoreObj* tile = BestTile();
  if (!tile) return {0, 0};
  const sky::SceneObject& self = car.Object();
  const sky::Vec3 p = self.Position();
  const sky::Vec3 t = tile->Object().Position();
  const sky::Vec3 f = self.Forward();

  // Yaw toward the tile: the canopy pushes the car along its nose, so the nose leads the
  // flight path by as much as the path still misses the bearing.
  const sky::Vec3 v = body.Velocity();
  const float bearing = std::atan2(t.x - p.x, t.z - p.z) * sky::Math::kRadToDeg;
  const float heading = std::atan2(f.x, f.z) * sky::Math::kRadToDeg;
  const float track =
      glm::length(sky::Vec2(v.x, v.z)) > 1 ? std::atan2(v.x, v.z) * sky::Math::kRadToDeg : heading;
  const float lead = std::clamp(sky::Math::DeltaAngle(track, bearing), -25.0f, 25.0f);
  const float wanted = bearing + lead;
  const float yawError = sky::Math::DeltaAngle(heading, wanted);
  const float h = yawError / 12.0f - body.AngularVelocity().y * 1.2f;

  // Range: nose up to stretch the glide, level or nose down to shorten it. Pulling back past
  // -0.8 would switch the canopy force to its unscaled dive, so the stick stays above that.
  const float distance = glm::length(sky::Vec2(t.x - p.x, t.z - p.z));
  const float height = std::max(p.y - t.y, 0.5f);
  const float needed = distance / height;
  const float noseUpWanted = std::clamp((needed - 1.2f) * 22.0f, -25.0f, 28.0f);
  const float noseUp = -PlayerController::WrapAngle(self.EulerAngles().x);
  const float vStick = -(noseUpWanted - noseUp) / 8.0f + body.AngularVelocity().x * 1.5f;
  return {std::clamp(h, -1.0f, 1.0f), std::clamp(vStick, -0.7f, 1.0f)};
}

const ScoreObj* AutoPlayer::TileUnder(const PlayerController& car) const {
  if (!car.m_CarController) return nullptr;
  sky::RaycastHit hit;
  const sky::Vec3 origin = car.m_CarController->CenterOfMassObject().Position();
  if (!sky::PhysicsWorld::Of(engine_).Raycast(origin, {0, -1, 0}, car.rayDistance, hit))
    return nullptr;
  return hit.object ? hit.object->GetComponent<ScoreObj>() : nullptr;
}

namespace {

const char* Where(CarState state) {
  switch (state) {
    case CarState::Default:
      return "at the start";
    case CarState::Ramp:
      return "on the ramp";
    case CarState::Fly:
      return "in the air";
    case CarState::Ground:
      return "on the ground";
  }
  return "somewhere";
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

std::string AutoPlayer::ResultLine() const {
  const PlayerController* car = PlayerController::Instance();
  if (!car) return "autoplay: no player car in the scene";
  const double now = engine_.Time().time;
  const double end = playEnd_ >= 0 ? playEnd_ : now;
  const double played = playStart_ >= 0 ? end - playStart_ : 0;
  // The level played: a completed level has already moved the current one on.
  std::string level;
  if (playedLevel_ > 0)
    level = ", level " + std::to_string(playedLevel_);
  else if (const auto* storage = engine_.FindFirst<StorageManagerBase>(true))
    level = ", level " + std::to_string(storage->GetCurrentLevel());
  if (const LevelLayouts* layouts = LevelLayouts::Instance(); layouts && layouts->Current())
    level += ", layout " + layouts->CurrentName();
  const std::string best = "(best on this field: " + std::to_string(BestScoreOnField()) + ")";
  if (!cameToRest_) {
    const sky::Vec3 p = car->Object().Position();
    return "autoplay: cut short after " + Fixed(played) + " s of play, the car " +
           Where(car->State) + " at (" + Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ") " +
           best + level;
  }
  const ScoreObj* tile = TileUnder(*car);
  const std::string landed =
      tile ? "landed on " + std::to_string(tile->scoreInt) : std::string("landed off the tiles");
  return "autoplay: " + landed + " " + best + level + ", " + Fixed(played) + " s of play";
}
