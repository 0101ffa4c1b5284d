// The state dump's "screen" section: the screen's size and density, and where each control a
// player can reach now lies on it, in pixels from the top-left corner (as a pointer on the
// window counts them), so a run driven from outside the game knows where to click. A joystick
// also gives its axes.
#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

namespace skyramp {
namespace {

using nlohmann::json;

// Null for an object with no rectangle on a canvas.
json Target(const sky::SceneObject& object, int screenHeight) {
  const auto* rect = object.GetComponent<sky::RectTransform>();
  if (!rect || !rect->OwningCanvas()) return nullptr;
  const sky::Rect r = rect->ScreenRect();
  const sky::Vec2 centre = r.Center();
  return {{"name", object.Name()},
          {"x", centre.x},
          {"y", float(screenHeight) - centre.y},
          {"width", r.size.x},
          {"height", r.size.y}};
}

}  // namespace

SKYRAMP_STATE_SECTION("screen", [](const sky::Engine& engine) -> json {
  const sky::Input* input = engine.FindSystem<sky::Input>();
  if (!input) return nullptr;
  json targets = json::array();
  for (const sky::Button* button : engine.FindAll<sky::Button>())
    if (json t = Target(button->Object(), input->ScreenHeight()); !t.is_null())
      targets.push_back(std::move(t));
  for (const sky::Joystick* stick : engine.FindAll<sky::Joystick>())
    if (json t = Target(stick->Object(), input->ScreenHeight()); !t.is_null()) {
      t["axes"] = {stick->Horizontal(), stick->Vertical()};
      targets.push_back(std::move(t));
    }
  return {{"width", input->ScreenWidth()},
          {"height", input->ScreenHeight()},
          {"dpi", input->ScreenDpi()},
          {"targets", std::move(targets)}};
});

}  // namespace skyramp
