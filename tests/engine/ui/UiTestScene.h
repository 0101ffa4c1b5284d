#pragma once
// Small UI scenes for the tests: a root canvas on a 1080 x 1920 screen (one canvas unit per
// pixel) and helpers to place elements and drive pointers.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

struct UiScene {
  sky::Engine engine;
  sky::SceneObject& canvasObject = engine.CreateObject("Canvas");
  sky::Canvas* canvas = canvasObject.AddComponent<sky::Canvas>();

  sky::Input& input() { return engine.System<sky::Input>(); }

  // An element of `size` whose centre is at `center` (canvas units, bottom-left origin).
  sky::SceneObject& Element(const std::string& name, sky::Vec2 center, sky::Vec2 size,
                            sky::SceneObject* parent = nullptr) {
    sky::SceneObject& o = engine.CreateObject(name, parent ? parent : &canvasObject);
    auto* rect = o.AddComponent<sky::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    if (parent) {
      // Relative to the parent's centre (parents in these scenes are neither scaled nor turned).
      rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
      center -= parent->GetComponent<sky::RectTransform>()->CanvasRect().Center();
    }
    rect->anchoredPosition = center;
    rect->sizeDelta = size;
    return o;
  }
  // An element with an image, hit by pointers.
  sky::SceneObject& ImageElement(const std::string& name, sky::Vec2 center, sky::Vec2 size,
                                 sky::SceneObject* parent = nullptr) {
    sky::SceneObject& o = Element(name, center, size, parent);
    o.AddComponent<sky::Image>();
    return o;
  }

  void MouseDown(sky::Vec2 p) { input().FeedMouseButton(true, p), engine.RunFrame(0.016f); }
  void MouseMove(sky::Vec2 p) { input().FeedMouseMove(p), engine.RunFrame(0.016f); }
  void MouseUp(sky::Vec2 p) { input().FeedMouseButton(false, p), engine.RunFrame(0.016f); }
  void Touch(int finger, sky::PointerSample::Kind kind, sky::Vec2 p) {
    input().FeedTouch(finger, kind, p);
    engine.RunFrame(0.016f);
  }
};

}  // namespace uitest
