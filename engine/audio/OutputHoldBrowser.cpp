#include <emscripten.h>

#include "engine/audio/OutputHold.h"

namespace sky {
namespace {

// The browser's OpenAL plays through a Web Audio context, suspended until the page's first key,
// mouse or touch event resumes it.
// clang-format off
EM_JS(int, AudioContextSuspended, (), {
  const context = AL.currentCtx;
  return context && context.audioCtx.state === 'suspended' ? 1 : 0;
});
// clang-format on

}  // namespace

std::function<bool()> OutputHeldQuery() {
  return [] { return AudioContextSuspended() != 0; };
}

}  // namespace sky
