#pragma once
// Where a load that can run beside the frame loop runs: on a thread of its own in a native build;
// in the web build (a page without threads) at its first use, within the frame that needs it.
// The build picks the file that defines BackgroundLaunch (BackgroundThreads.cpp or
// BackgroundInline.cpp).
#include <future>
#include <utility>

namespace sky {

std::launch BackgroundLaunch();

// Starts `work` as BackgroundLaunch says; the future's get() waits for it or runs it.
template <class Work, class... Args>
auto StartInBackground(Work&& work, Args&&... args) {
  return std::async(BackgroundLaunch(), std::forward<Work>(work), std::forward<Args>(args)...);
}

}  // namespace sky
