#pragma once
// Finds the UI objects that scripted input and keyboard controls press, and where on the screen
// to press them.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace sky {
class Engine;
class SceneObject;
}  // namespace sky

namespace skyramp {

// By path ("Canvas/Gas", containing "/") or by name; an active object is preferred over an
// inactive one of the same name.
sky::SceneObject* FindUiObject(const sky::Engine& engine, const std::string& nameOrPath);
// The centre of the object's UI rectangle in screen pixels (bottom-left origin); empty when it
// has no rectangle on a canvas.
std::optional<sky::Vec2> ScreenCentre(const sky::SceneObject& object);
// Canvas units of the first root canvas (reference 1080 x 1920 scaled to the screen) to screen
// pixels.
sky::Vec2 CanvasToScreen(const sky::Engine& engine, sky::Vec2 canvas);

}  // namespace skyramp
