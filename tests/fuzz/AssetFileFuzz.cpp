// Any bytes as a resource-store asset file: one asset or one error; a built asset writes out
// and what it writes builds again to the same text.
#include "engine/assets/AssetFile.h"
#include "engine/assets/Json.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/SceneFile.h"
#include "tests/fuzz/FuzzTargets.h"

int skyramp::fuzz::AssetFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sky::Json document;
  if (!sky::SceneFile::ParseJson(text, "fuzz.json", document)) return 0;
  std::unique_ptr<sky::Asset> asset;
  const auto built = sky::AssetFile::Build(document, "fuzz.json", asset);
  Check(built.Ok() == (asset != nullptr), "an asset or an error");
  if (!asset) return 0;
  const std::string written = sky::SceneFile::ToText(sky::AssetFile::Write(*asset));
  sky::Json reread;
  Check(bool(sky::SceneFile::ParseJson(written, "written.json", reread)), "a written asset parses");
  std::unique_ptr<sky::Asset> copy;
  Check(sky::AssetFile::Build(reread, "written.json", copy) && copy, "a written asset builds");
  Check(sky::SceneFile::ToText(sky::AssetFile::Write(*copy)) == written,
        "a written asset writes the same again");
  sky::ResourceStore::Get().Clear();
  return 0;
}
