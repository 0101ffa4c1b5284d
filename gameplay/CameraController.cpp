/*
 * Moves and turns a camera after the player object, taking the car's state from PlayerController.
 * The frame tick and the physics tick both write the same position, so changing either step alters
 * the combined motion. Rotation is set only on frame ticks: it blends with the player's in flight
 * and on the ground, and otherwise faces the player's parent. Without a player nothing moves.
 */
#include "gameplay/CameraController.h"
#include "engine/assets/Fields.h"

#include "engine/core/Time.h"
#include "gameplay/PlayerController.h"

SKY_REGISTER_COMPONENT(CameraController);

void CameraController::OnCreate() {
  s_Instance = this;
}

void CameraController::OnFirstTick() {
  if (!player) return;
  offsetRotation = Object().Rotation() * glm::inverse(player->Rotation());
}

void CameraController::OnTick() {
  if (!player) return;
  sky::SceneObject& self = Object();
  const sky::Vec3 target = player->Position() + offset;
  self.SetPosition(sky::Math::MoveTowards(self.Position(), target, m_speed * sky::Time::Delta()));

  const PlayerController* car = PlayerController::Instance();
  // With no car the state counts as Default, which selects the look-at branch.
  const CarState state = car ? car->State : CarState::Default;
  if (state == CarState::Fly || state == CarState::Ground) {
    self.SetRotation(
        sky::Math::Slerp(self.Rotation(), player->Rotation() * offsetRotation, rotatespeed));
  } else if (sky::SceneObject* lookAt = player->Parent()) {
    // A near-zero direction defines no rotation, so the camera then keeps the one it has.
    const sky::Vec3 toward = lookAt->Position() - self.Position();
    if (glm::length(toward) > sky::Math::kEpsilon)
      self.SetRotation(sky::Math::LookRotation(toward, sky::Math::kUp));
  }
}

// Pulls towards player - offset while the frame step pulls towards player + offset; both
// steps act, as the camera has always been tuned with them together.
void CameraController::OnPhysicsTick() {
  if (!player) return;
  sky::SceneObject& self = Object();
  // refPos carries the damping velocity from one tick to the next; resetting it between ticks
  // would lose the smoothing.
  self.SetPosition(sky::Math::SmoothDamp(self.Position(), player->Position() - offset, refPos, 1.0f,
                                         sky::Time::FixedDelta()));
}

SKY_FIELDS(CameraController, field("player", &CameraController::player),
           field("offset", &CameraController::offset), field("m_speed", &CameraController::m_speed),
           field("rotatespeed", &CameraController::rotatespeed));
