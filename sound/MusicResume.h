#pragma once
// Keeps the music going across scene reloads: the music source of each new scene carries on
// where the previous one was instead of starting the piece over. It starts its source itself
// (the source should not play on enable).
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MusicResume : public sky::Component {
 public:
  sky::Ref<sky::AudioSource> source;

  void OnFirstTick() override;
  void OnTick() override;

  // Where the next music source starts: the position the last one reached.
  static inline double s_Position = 0;
};
