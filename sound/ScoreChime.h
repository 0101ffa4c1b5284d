#pragma once
// A chime whenever the shown score changes (the label's text), through the sound manager's
// game-effect channel, so the effects switch silences it. A car bouncing over several tiles
// changes the score quickly: the chime waits until the score has held for a moment.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

class ScoreChime : public sky::Component {
 public:
  sky::Ref<sky::Label> label;
  sky::Ref<sky::AudioClip> clip;
  float volume = 0.7f;
  // Seconds the new score has to stay before it chimes.
  float settleTime = 0.4f;

  void OnFirstTick() override;
  void OnTick() override;

 private:
  std::string shown_;
  float settling_ = -1;  // seconds left until the chime; below 0 when none is due
};
