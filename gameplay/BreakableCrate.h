#pragma once
// A crate beside the field that bursts when a car drives into it: its trigger check watches
// for cars, and the crate breaks around the point where the car came in. Whole again at the
// start of every run.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "toolkit/ExplodingObjectBase.h"
#include "toolkit/TriggerCheckBase.h"

class BreakableCrate : public sky::Component {
 public:
  sky::Ref<ExplodingObjectBase> crate;
  sky::Ref<TriggerCheckBase> trigger;
  sky::Ref<sky::ParticleSystem> splinters;  // optional puff on bursting
  int splinterBurst = 30;

  // Design time: the crate's parts on its own object.
  void SetRefs();
  void OnEnable() override;
  void OnDisable() override;
  void Burst();
  void MakeWhole();
  bool IsBurst() const { return m_Burst; }

 private:
  bool m_Burst = false;
};
