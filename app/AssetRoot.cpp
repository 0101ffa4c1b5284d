/*
 * Builds an ordered list of candidate folders, takes the first that holds the three required
 * subfolders, and makes it the root that sky::AssetPaths uses. ApplyAssetRoot drives this: it
 * checks the --assets option, then passes the list from AssetRootPlaces to FindAssetRoot, which
 * asks Lack about each place in turn. A failure ends in one line on stderr and a nonzero code.
 */
#include "app/AssetRoot.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Quoted.h"
#include "engine/platform/ExecutableFolder.h"

namespace skyramp {
namespace {

namespace fs = std::filesystem;

// What the folder lacks to be an asset root; empty when it is one.
std::string Lack(const std::string& folder) {
  std::error_code ec;
  // The error_code overload returns false on a failed lookup instead of throwing, so a path that
  // cannot be examined is simply "not a folder".
  if (!fs::is_directory(folder, ec)) return "not a folder";
  std::string missing;
  for (const char* part : {"scenes", "templates", "Resources"}) {
    if (fs::is_directory(fs::path(folder) / part, ec)) continue;
    // With only scenes/ present the result is "no templates/, Resources/".
    missing += (missing.empty() ? "no " : ", ") + std::string(part) + "/";
  }
  return missing;
}

}  // namespace

std::vector<AssetRootPlace> AssetRootPlaces(const std::string& assetsOption) {
  std::vector<AssetRootPlace> places;
  if (!assetsOption.empty()) places.push_back({"--assets", assetsOption, assetsOption, true});
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SKYRAMP_ASSETS"); env && *env)
    places.push_back({"SKYRAMP_ASSETS", env, env, true});
  if (const std::string bin = sky::ExecutableFolder(); !bin.empty()) {
    const std::string data = (fs::path(bin) / SKYRAMP_DATA_FROM_BIN).lexically_normal().string();
    places.push_back({"", data, data, false});
  }
#ifdef SKYRAMP_SOURCE_DIR
  places.push_back({"", std::string(SKYRAMP_SOURCE_DIR) + "/assets", "assets", false});
#endif
  return places;
}

sky::Result<AssetRoot> FindAssetRoot(const std::vector<AssetRootPlace>& places) {
  std::string looked;
  for (const AssetRootPlace& place : places) {
    const std::string lack = Lack(place.folder);
    if (lack.empty()) return AssetRoot{place.folder, place.shown};
    if (!looked.empty()) looked += "; ";
    looked += (place.origin.empty() ? "" : place.origin + " ") + sky::Printable(place.folder) +
              " (" + lack + ")";
    // With both --assets and SKYRAMP_ASSETS given, an incomplete --assets folder ends the search
    // before the variable's folder is examined.
    if (place.given) break;
  }
  if (looked.empty()) looked = "nowhere";
  return sky::Error{"no asset root with scenes/, templates/ and Resources/; looked in " + looked};
}

int ApplyAssetRoot(const std::string& assetsOption, AssetRootUse use) {
  std::error_code ec;
  if (!assetsOption.empty() && !fs::is_directory(assetsOption, ec)) {
    std::cerr << "skyramp: " << sky::Printable(assetsOption) << ": --assets is not a folder\n";
    return 2;
  }
  // Skips the completeness check of Lack; without --assets an authoring command still needs a
  // complete root from the search below.
  if (!assetsOption.empty() && use == AssetRootUse::Authoring) {
    sky::AssetPaths::SetRoot(assetsOption);
    return 0;
  }
  const auto found = FindAssetRoot(AssetRootPlaces(assetsOption));
  if (!found) {
    std::cerr << "skyramp: " << found.Error().message << "\n";
    return 1;
  }
  sky::AssetPaths::SetRoot(found->folder, found->shown);
  sky::Log::Debug("Asset root: " + found->folder);
  return 0;
}

}  // namespace skyramp
