/*
 * Makes background work start at once; its last future's destructor waits for it.
 */
#include "engine/core/Background.h"

namespace sky {

std::launch BackgroundLaunch() {
  return std::launch::async;
}

}  // namespace sky
