// The state dump's "render" section: what the last drawn frame cost (zeros when nothing was
// drawn, as under the null renderer).
#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

SKYRAMP_STATE_SECTION("render", [](const sky::Engine& engine) {
  nlohmann::json out = nlohmann::json::object();
  const auto* render = engine.FindSystem<sky::RenderSystem>();
  const sky::RenderStats stats = render ? render->GetRenderer().Stats() : sky::RenderStats{};
  out["drawCalls"] = stats.drawCalls;
  out["shadowDrawCalls"] = stats.shadowDrawCalls;
  out["uiDrawCalls"] = stats.uiDrawCalls;
  out["triangles"] = stats.triangles;
  out["stateChanges"] = stats.stateChanges;
  return out;
});
