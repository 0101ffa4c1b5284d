#pragma once
// Turns the pointer samples of each frame (mouse and touches) into UI notifications on the
// topmost hit target: enter, exit, down, up, click, begin-drag, drag and end-drag. Runs at frame
// start, right after the input has taken the platform events.
//
// Rules: up goes to the object that received the down, wherever the pointer is; click only when
// the pointer is released over that same object; a drag starts once the pointer has moved the
// drag threshold from where it went down (at once for handlers that opt out of the threshold);
// a drag starting on another object than the pressed one cancels that press (it gets its up, no
// click). Each pointer is tracked on its own, so several fingers press several targets.
#include <map>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/ui/PointerEvent.h"

namespace sky {

class Engine;

// Creates the input and the event system of an engine, in that order (canvases and buttons call
// it on creation).
void EnsureUiSystems(Engine& engine);

class EventSystem : public FrameSystem {
 public:
  static EventSystem& Current();

  SystemOrder Priority() const override { return SystemOrder::EventSystem; }
  void OnFrameStart() override;

  // Pixels the pointer must travel from its press before a drag starts.
  float dragThreshold = 10;

  // The topmost raycast target under a screen point (last drawn wins), or nullptr.
  SceneObject* Raycast(Vec2 screen) const;
  // The record of a pointer the system knows (held, or the mouse once it has moved).
  const PointerEvent* Pointer(int pointerId) const;
  bool IsPointerOverTarget(int pointerId) const;

 private:
  struct PointerState {
    PointerEvent event;
    bool down = false;
    std::vector<Ref<SceneObject>> hovered;  // the hit object and its ancestors
  };

  void Down(PointerState& p, Vec2 position);
  void Move(PointerState& p, Vec2 position);
  void Up(PointerState& p, Vec2 position);
  void UpdateHover(PointerState& p, SceneObject* hit);

  std::map<int, PointerState> pointers_;
};

}  // namespace sky
