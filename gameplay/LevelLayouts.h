#pragma once
// The level progression: the layouts (a field with its tiles, obstacles and scenery) in the
// order the levels meet them, then again and again with growing difficulty. On the scene's
// first tick, before the player car picks its field, the layout of the current level is shown
// and becomes the car's ground container; each later round through the list leaves out the
// field's lowest-scoring tiles, up to `m_MaxTrim` kinds of them, and shows the slopes up onto
// the tiles that are left at the front.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PlayerController;

class LevelLayouts : public sky::Component {
 public:
  // Designer-set: the layouts in order. Each is named "Layout_NAME" and holds the field
  // container the car picks from ("Fields").
  std::vector<sky::Ref<sky::SceneObject>> m_Layouts;
  sky::Ref<PlayerController> m_Player;
  int m_MaxTrim = 1;

  struct Pick {
    int index = 0;  // into the layout list
    int round = 0;  // 0 the first time through
  };
  // Level 1 is the first layout of the first round.
  static Pick ForLevel(int level, int count);
  // "Layout_Dunes" reads "Dunes".
  static std::string DisplayName(const std::string& objectName);

  static LevelLayouts* Instance() { return s_Instance.Get(); }
  const sky::SceneObject* Current() const { return m_Current.Get(); }
  // The name of the layout in play ("" before the first tick or without layouts).
  std::string CurrentName() const;
  int Round() const { return m_Pick.round; }

  void OnCreate() override;
  void OnFirstTick() override;
  void OnDestroy() override;

 private:
  void Trim(sky::SceneObject& fields, int kinds) const;
  void ShowLeadIns(sky::SceneObject& fields) const;

  static inline sky::Ref<LevelLayouts> s_Instance;
  sky::Ref<sky::SceneObject> m_Current;
  Pick m_Pick;
};
