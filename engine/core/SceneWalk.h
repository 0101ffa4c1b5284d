#pragma once
// Depth-first walks of a subtree without recursion: a scene's parent chains may be far deeper
// than the call stack.
#include <cstddef>
#include <vector>

namespace sky {

// What a walk does after visiting an object.
enum class WalkStep { Descend, SkipChildren, Stop };

// Visits `root`, then its subtree in scene order (parents before children, children in order).
// Children are read when the walk reaches them, as an index loop over each child list would.
// `Object` is SceneObject or const SceneObject; visit(Object&) returns a WalkStep. False when
// the visitor stopped the walk.
template <class Object, class Visit>
bool WalkSubtree(Object& root, Visit&& visit) {
  if (const WalkStep step = visit(root); step != WalkStep::Descend) return step != WalkStep::Stop;
  if (root.Children().empty()) return true;
  struct Frame {
    Object* object;
    std::size_t next;
  };
  std::vector<Frame> stack{{&root, 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next >= top.object->Children().size()) {
      stack.pop_back();
      continue;
    }
    Object* child = top.object->Children()[top.next++];
    const WalkStep step = visit(*child);
    if (step == WalkStep::Stop) return false;
    if (step == WalkStep::Descend && !child->Children().empty()) stack.push_back({child, 0});
  }
  return true;
}

}  // namespace sky
