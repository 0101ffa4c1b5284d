#pragma once
// Finds the asset root (scenes/, templates/, Resources/) of a run: the --assets folder, else
// $SKYRAMP_ASSETS, else the data folder installed beside the executable (../share/skyramp from
// bin/), else the source tree of a build that was never installed. A root given by the user is
// taken or refused, never passed over for another.
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace skyramp {

struct AssetRootPlace {
  std::string origin;  // how the error line names where the folder came from ("" for none)
  std::string folder;
  std::string shown;   // how error lines show files below it
  bool given = false;  // chosen by the user: the search stops here
};

struct AssetRoot {
  std::string folder;
  std::string shown;
};

// The places of this process, in the order they are tried: `assetsOption` (empty when not
// given), the environment, the executable's data folder, the source tree.
std::vector<AssetRootPlace> AssetRootPlaces(const std::string& assetsOption);

// The first complete place; else one line naming every place looked in and what it lacks.
sky::Result<AssetRoot> FindAssetRoot(const std::vector<AssetRootPlace>& places);

// Makes the run's asset root current: 0, or the exit code of the one line printed (2 when
// --assets is not a folder, 1 when no root is found). The authoring commands take any --assets
// folder (a file to check may need only part of a root).
enum class AssetRootUse { Play, Authoring };
int ApplyAssetRoot(const std::string& assetsOption, AssetRootUse use);

}  // namespace skyramp
