// The manifest operations on any bytes as the manifest file, with any name and value. An
// operation ends in a result; a file it could not read stays byte for byte as it was, and a
// file it saved still reads as a manifest.
// Input: one byte choosing the operation, then "NAME\nVALUE\n", then the manifest text.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "tests/fuzz/FuzzTargets.h"
#include "util/UtilsManifest.h"

namespace {

std::string_view TakeLine(std::string_view& rest) {
  const auto end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  return line;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ManifestResult Run(const AndroidManifestFile& file, std::uint8_t operation, const std::string& name,
                   const std::string& value) {
  switch (operation % 10) {
    case 0:
      return file.FetchData(ManifestSelection::Named(name));
    case 1:
      return file.SaveData(value, ManifestSelection::Named(name));
    case 2:
      return file.FetchData(ManifestSelection::Test(name));  // the caller's own XPath
    case 3:
      return file.AttributionExists(name);
    case 4:
      return file.UpdatePackageName(name);
    case 5:
      return file.AddNode(name, value);
    case 6:
      return file.AddAttribute(name, value);
    case 7:
      return file.RemoveApplicationAttributes(name);
    case 8:
      return file.RemoveNamedElements(name);
    default:
      return file.SaveData(value, ManifestSelection::Test(name));
  }
}

}  // namespace

int skyramp::fuzz::Manifest(const std::uint8_t* data, std::size_t size) {
  const std::string path = ScratchFolder() + "/AndroidManifest.xml";
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string name(TakeLine(rest));
  const std::string value(TakeLine(rest));
  const std::string text(rest);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

  const AndroidManifestFile file(path);
  const ManifestResult result = Run(file, data[0], name, value);
  const std::string after = Slurp(path);
  Check(result.status == ManifestStatus::Done || after == text,
        "a failed operation leaves the file as it was");
  Check(after == text || file.PackageName().status != ManifestStatus::Malformed,
        "a saved manifest reads again");
  return 0;
}
