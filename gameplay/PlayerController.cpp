#include "gameplay/PlayerController.h"

#include "engine/core/ComponentRegistry.h"

SKY_REGISTER_COMPONENT(PlayerController);

void PlayerController::OnCreate() {
  s_Instance = this;
}
