#include "app/DebugToolsSwitch.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/GameConfig.h"

namespace skyramp {

bool SwitchOnDebugTools() {
  if (!sky::Engine::IsDevelopmentBuild()) {
    sky::Log::Info("--debug-tools is ignored in a release build");
    return false;
  }
  GameConfig* config = GameConfig::Instance();
  if (!config) return false;
  // The loaded copy only: the asset file keeps the tools off.
  config->Debug.m_DebugMode = true;
  config->Debug.m_ShowFPSCounter = true;
  config->Debug.m_ShowGameLoopButtons = true;
  return true;
}

}  // namespace skyramp
