#pragma once
// Resource-store asset files: {"type": NAME, "fields": {...}}, NAME a registered asset class
// (AssetTypes). Scene references are not allowed in assets; asset and template references are.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Json.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/ResourceStore.h"

namespace sky::AssetFile {

LoadResult Build(const Json& document, const std::string& file, std::unique_ptr<Asset>& out);
LoadResult Load(const std::string& path, std::unique_ptr<Asset>& out);
// Null when the asset's class is not a registered asset type.
OrderedJson Write(const Asset& asset);

// Resource and template paths named in files stay inside their folder: relative, no "..".
bool IsSafeRelativePath(const std::string& path);

}  // namespace sky::AssetFile
