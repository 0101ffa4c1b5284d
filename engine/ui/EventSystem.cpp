/*
 * Turns the frame's pointer samples into down, up, click, hover and drag calls on the UI
 * components under each pointer. OnFrameStart passes every sample to Down, Move or Up, which
 * raycast against the canvas draw list, update the hovered objects and then call the handlers. One
 * record per pointer id carries the press, the drag and the hit from sample to sample. The mouse
 * keeps its record after a release because it goes on hovering, while a finger's is dropped.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace sky {
namespace {

// Returns a snapshot of references, so that the caller's loop holds up when a handler changes the
// object's components. The handler interfaces are separate bases beside Component, hence the cast
// across.
template <class H>
std::vector<Ref<Component>> HandlersOn(const SceneObject& object) {
  std::vector<Ref<Component>> out;
  for (H* h : object.GetComponents<H>()) {
    auto* c = dynamic_cast<Component*>(h);
    if (c && c->IsActiveAndEnabled()) out.emplace_back(c);
  }
  return out;
}

// The nearest object from `from` up that has an enabled handler of kind H.
template <class H>
SceneObject* FindHandlerObject(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent())
    if (!HandlersOn<H>(*o).empty()) return o;
  return nullptr;
}

// Calls every enabled handler of kind H on the object; handlers may destroy things meanwhile.
template <class H, class Fn>
void Execute(SceneObject* target, Fn fn) {
  if (!target) return;
  for (const Ref<Component>& ref : HandlersOn<H>(*target)) {
    Component* c = ref.Get();
    // Checked again just before the call, since an earlier handler in the list may have destroyed
    // or disabled this one.
    if (c && c->IsActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
  }
}

}  // namespace

void EnsureUiSystems(Engine& engine) {
  engine.System<Input>();
  engine.System<EventSystem>();
}

EventSystem& EventSystem::Current() {
  Engine& engine = Engine::Current();
  EnsureUiSystems(engine);
  return engine.System<EventSystem>();
}

SceneObject* EventSystem::Raycast(Vec2 screen) const {
  const auto items = BuildCanvasDrawList(Owner());
  // Goes backwards because the last item drawn is on top. Graphics that take no raycasts are
  // passed over, so what lies behind them can be hit.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    if (!g || !g->raycastTarget || !g->GroupsBlockRaycasts()) continue;
    // The same screen point differs in units from canvas to canvas: (540, 300) at a scale of 0.5
    // is (1080, 600).
    if (g->Rect()->ContainsCanvasPoint(screen / it->canvasScale)) return &g->Object();
  }
  return nullptr;
}

const PointerEvent* EventSystem::Pointer(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : &it->second.event;
}

bool EventSystem::IsPointerOverTarget(int pointerId) const {
  const PointerEvent* p = Pointer(pointerId);
  return p && p->hit;
}

void EventSystem::OnFrameStart() {
  const Input* found = Owner().FindSystem<Input>();
  if (!found) return;
  const Input& input = *found;
  bool mouseMoved = false;
  for (const PointerSample& s : input.PointerSamples()) {
    PointerState& p = pointers_[s.pointerId];
    p.event.pointerId = s.pointerId;
    switch (s.kind) {
      case PointerSample::Kind::Down:
        Down(p, s.position);
        break;
      case PointerSample::Kind::Move:
        Move(p, s.position);
        break;
      case PointerSample::Kind::Up:
        Up(p, s.position);
        break;
    }
    if (s.pointerId == Input::kMousePointer) mouseMoved = true;
    if (s.kind == PointerSample::Kind::Up && s.pointerId != Input::kMousePointer)
      pointers_.erase(s.pointerId);  // a lifted finger is gone
  }
  // The UI may have moved under a resting mouse.
  if (!mouseMoved) {
    auto it = pointers_.find(Input::kMousePointer);
    if (it != pointers_.end()) {
      it->second.event.hit = Raycast(it->second.event.position);
      UpdateHover(it->second, it->second.event.hit.Get());
    }
  }
}

// The hovered list is the hit object with all its ancestors, and only the difference to the
// previous list is notified. Going from child A to its sibling B under P changes [A, P] to [B, P]:
// A gets an exit, B an enter and P nothing.
void EventSystem::UpdateHover(PointerState& p, SceneObject* hit) {
  std::vector<Ref<SceneObject>> now;
  for (SceneObject* o = hit; o; o = o->Parent()) now.emplace_back(o);
  const std::vector<Ref<SceneObject>> before = p.hovered;
  p.hovered = now;
  auto contains = [](const std::vector<Ref<SceneObject>>& list, const Ref<SceneObject>& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
  };
  // Exits run from the innermost object outwards, and the enters below from the outermost inwards.
  for (const Ref<SceneObject>& o : before)
    if (o && !contains(now, o))
      Execute<PointerExitHandler>(o.Get(),
                                  [&](PointerExitHandler& h) { h.OnPointerExit(p.event); });
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (*it && !contains(before, *it))
      Execute<PointerEnterHandler>(it->Get(),
                                   [&](PointerEnterHandler& h) { h.OnPointerEnter(p.event); });
}

// Handlers may destroy objects (even at once), so every step reads its objects afresh through
// the record's references.
void EventSystem::Down(PointerState& p, Vec2 position) {
  PointerEvent& e = p.event;
  e.delta = position - e.position;
  e.position = position;
  e.pressPosition = position;
  e.pressTime = Owner().Time().unscaledTime;
  e.dragging = false;
  e.eligibleForClick = true;
  p.down = true;
  e.hit = Raycast(position);
  UpdateHover(p, e.hit.Get());

  SceneObject* hit = e.hit.Get();
  SceneObject* pressed = FindHandlerObject<PointerDownHandler>(hit);
  // An object that handles clicks but not presses is still recorded as pressed, as Up needs it to
  // match the click. The Execute below then finds no down handler on it and does nothing.
  if (!pressed) pressed = FindHandlerObject<PointerClickHandler>(hit);
  e.pressed = pressed;
  // Only a candidate for now: the drag begins in Move, once the pointer has travelled far enough.
  e.dragged = FindHandlerObject<DragHandler>(hit);
  Execute<PointerDownHandler>(pressed, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(PointerState& p, Vec2 position) {
  PointerEvent& e = p.event;
  e.delta = position - e.position;
  e.position = position;
  e.hit = Raycast(position);
  UpdateHover(p, e.hit.Get());
  if (!p.down) return;

  if (e.dragged && !e.dragging) {
    // One handler that asks for the threshold is enough to apply it to the whole object.
    bool threshold = false;
    Execute<DragHandler>(e.dragged.Get(),
                         [&](DragHandler& h) { threshold |= h.UsesDragThreshold(); });
    // Measured from the press and not from the last sample, so slow moves add up: with a
    // dragThreshold of 10, steps of 6 and 5 the same way begin the drag at the second one, as 121
    // >= 100.
    const Vec2 travel = position - e.pressPosition;
    const float needed = threshold ? dragThreshold : 0.0f;
    if (glm::dot(travel, travel) >= needed * needed && travel != Vec2(0, 0)) {
      // A drag on another object takes the press over, as when a list is dragged by a button
      // inside it: the button gets its up call now and no click later. If one object handles both,
      // it keeps the press and can still be clicked.
      if (e.pressed && e.pressed != e.dragged) {
        Execute<PointerUpHandler>(e.pressed.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pressed.Reset();
      }
      e.dragging = true;
      Execute<BeginDragHandler>(e.dragged.Get(), [&](BeginDragHandler& h) { h.OnBeginDrag(e); });
    }
  }
  // The sample that begins a drag comes through here too, so OnBeginDrag can be followed by a
  // first OnDrag in the same call.
  if (e.dragging && e.delta != Vec2(0, 0))
    Execute<DragHandler>(e.dragged.Get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(PointerState& p, Vec2 position) {
  PointerEvent& e = p.event;
  // A release at a new place counts as a move first, so that hover and drag are up to date before
  // the up call.
  if (position != e.position) Move(p, position);
  e.delta = {0, 0};
  // Cast again even after Move, whose handlers may have changed what lies under the pointer.
  e.hit = Raycast(position);
  p.down = false;

  Execute<PointerUpHandler>(e.pressed.Get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
  // Read only after the up handlers have run, since they may have destroyed the object.
  SceneObject* pressed = e.pressed.Get();
  // The click goes up from the release point to the nearest click handler, which has to be the
  // pressed object; letting go over a child of the button therefore still counts.
  if (pressed && e.eligibleForClick &&
      FindHandlerObject<PointerClickHandler>(e.hit.Get()) == pressed)
    Execute<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
  if (e.dragging)
    Execute<EndDragHandler>(e.dragged.Get(), [&](EndDragHandler& h) { h.OnEndDrag(e); });

  // Cleared last, so that the up, click and end-drag handlers can still read the press and the
  // drag from the event.
  e.pressed.Reset();
  e.dragged.Reset();
  e.dragging = false;
  e.eligibleForClick = false;
  // A finger leaves the screen: it hovers nothing any more.
  if (e.pointerId != Input::kMousePointer) UpdateHover(p, nullptr);
}

}  // namespace sky
