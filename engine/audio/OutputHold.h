#pragma once
// Whether the sound output is held back until the player's first gesture: a page's audio starts
// only once the player has tapped or pressed a key. Voices started meanwhile wait (OpenAlDevice).
// The build picks the file that defines it (OutputHoldNone.cpp or OutputHoldBrowser.cpp).
#include <functional>

namespace sky {

// The question asked on each start and update; empty where the output is never held.
std::function<bool()> OutputHeldQuery();

}  // namespace sky
