#include "engine/core/Background.h"

namespace sky {

// No threads: the work runs where its result is first asked for.
std::launch BackgroundLaunch() {
  return std::launch::deferred;
}

}  // namespace sky
