#pragma once
// The game's static events are created holding one empty callback, so raising one never finds
// it without a listener.
#include "engine/core/Event.h"

template <class... Args>
sky::Event<Args...> MakeStaticEvent() {
  sky::Event<Args...> event;
  event.Add([](Args...) {});
  return event;
}
