#pragma once
// A scene file read and parsed in the background (engine/core/Background.h) ahead of its load:
// a program starts it before the slow work of opening its window, and the next load of that file
// takes the parsed document instead of reading the file again. Start and Take are for one thread.
#include <optional>
#include <string>

#include "engine/assets/Json.h"
#include "engine/assets/LoadError.h"

namespace sky::ScenePrefetch {

// Starts reading `path`, in place of an earlier prefetch.
void Start(const std::string& path);
// When `path` is the one prefetched: waits for it, hands over the document in `out`, and returns
// what reading it gave. Nothing when it is not: `out` is left alone.
std::optional<LoadResult> Take(const std::string& path, Json& out);

}  // namespace sky::ScenePrefetch
