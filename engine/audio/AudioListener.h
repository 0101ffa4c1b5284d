#pragma once
// The ears of the scene, on the drawing camera: 3D sources are heard from its object's place
// and facing. With several, the first enabled one hears.
#include "engine/core/Component.h"

namespace sky {

class AudioSystem;

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioSystem* system_ = nullptr;
};

}  // namespace sky
