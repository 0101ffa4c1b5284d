// The state dump's sections of the run cycle: how the referee judged the run, whether the game
// is paused, and the haptics played (recorded in headless runs).
#include "app/RunCycleDump.h"

#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/ui/Button.h"
#include "framework/GameManagerBase.h"
#include "framework/StorageManagerBase.h"
#include "gameplay/PauseController.h"
#include "gameplay/RunReferee.h"

namespace skyramp {
namespace {

using nlohmann::json;

const char* VerdictName(RunReferee::Verdict verdict) {
  switch (verdict) {
    case RunReferee::Verdict::Completed:
      return "completed";
    case RunReferee::Verdict::Failed:
      return "failed";
    case RunReferee::Verdict::None:
      break;
  }
  return "none";
}

json Run(const sky::Engine& engine) {
  const RunReferee* referee = engine.FindFirst<RunReferee>(true);
  if (!referee) return nullptr;
  json out;
  out["verdict"] = VerdictName(referee->RunVerdict());
  out["verdictTime"] = referee->VerdictTime() >= 0 ? json(referee->VerdictTime()) : json(nullptr);
  const auto* flow = engine.FindFirst<GameManagerBase>(true);
  out["continues"] = flow ? json(flow->CurrContinueAmount) : json(nullptr);
  const PauseController* pause = engine.FindFirst<PauseController>(true);
  out["paused"] = pause && pause->IsPaused();
  return out;
}

// The buttons a player can see now (active in the hierarchy), by name in scene order.
json VisibleButtons(const sky::Engine& engine) {
  json out = json::array();
  for (const sky::Button* button : engine.FindAll<sky::Button>(false))
    out.push_back(button->Object().Name());
  return out;
}

json Haptics(const sky::Engine& engine) {
  auto* platform = engine.FindSystem<sky::PlatformSystem>();
  auto* recorded = platform ? dynamic_cast<sky::RecordingHaptics*>(&platform->Haptics()) : nullptr;
  if (!recorded) return nullptr;
  json out = json::array();
  for (const sky::HapticRequest& request : recorded->played)
    out.push_back(sky::HapticKindName(request.kind));
  return out;
}

}  // namespace

std::string LevelOutcome(const sky::Engine& engine) {
  const RunReferee* referee = engine.FindFirst<RunReferee>(true);
  const auto* storage = engine.FindFirst<StorageManagerBase>(true);
  if (!referee || !storage) return "";
  switch (referee->RunVerdict()) {
    case RunReferee::Verdict::Completed:
      // The completion has already moved the current level on.
      return "; level " + std::to_string(storage->GetCurrentLevel() - 1) + " complete, best " +
             std::to_string(storage->GetHighScore()) + ", coins " +
             std::to_string(storage->GetCoinsAmount());
    case RunReferee::Verdict::Failed:
      return "; level " + std::to_string(storage->GetCurrentLevel()) + " failed";
    case RunReferee::Verdict::None:
      break;
  }
  return "";
}

namespace {

const bool kRunSectionsRegistered = [] {
  StateDump::Register("run", Run);
  StateDump::Register("haptics", Haptics);
  StateDump::Register("visibleButtons", VisibleButtons);
  return true;
}();

}  // namespace
}  // namespace skyramp
