#include "engine/audio/OutputHold.h"

namespace sky {

// A desktop's output plays from the moment it is opened.
std::function<bool()> OutputHeldQuery() {
  return {};
}

}  // namespace sky
