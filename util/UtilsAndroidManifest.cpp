// Utils' manifest family on the project's manifest file.
#include "engine/assets/AssetPaths.h"
#include "util/Constants.h"
#include "util/Utils.h"
#include "util/UtilsManifest.h"

namespace {

// Built anew for each operation, with the path worked out again, so the functions below share no
// manifest object.
AndroidManifestFile ProjectManifest() {
  return AndroidManifestFile(Utils::AndroidManifestPath());
}

}  // namespace

std::string Utils::ApplicationDataPath() {
  return sky::AssetPaths::Root();
}

std::string Utils::AndroidManifestPath() {
  // The constant is relative to the project folder; the asset root stands for its "Assets".
  const std::string constant = Constants::k_AndroidManifestPath;
  // Cuts by length and keeps the slash that follows, so the constant must begin with "Assets" and
  // the root must not end in a slash. A root of "assets" gives
  // "assets/Plugins/Android/AndroidManifest.xml".
  return ApplicationDataPath() + constant.substr(std::string("Assets").size());
}

std::string Utils::FetchAndroidManifestData(const std::string& i_NodeName) {
  return ProjectManifest().FetchData(ManifestSelection::Test(i_NodeName)).value;
}

// The value comes first here, while the two Add functions take the name first. All are plain
// strings, so the compiler won't notice a swap.
void Utils::SaveAndroidManifestData(const std::string& i_Value, const std::string& i_NodeName) {
  ProjectManifest().SaveData(i_Value, ManifestSelection::Test(i_NodeName));
}

bool Utils::IsAttributionExists(const std::string& i_NodeName) {
  // Any status other than Done reads as false, whatever its reason.
  return ProjectManifest().AttributionExists(i_NodeName).status == ManifestStatus::Done;
}

std::string Utils::GetAndroidManifestPackageName() {
  return ProjectManifest().PackageName().value;
}

void Utils::AddManifestNode(const std::string& i_AttributeName,
                            const std::string& i_AttributeValue) {
  ProjectManifest().AddNode(i_AttributeName, i_AttributeValue);
}

void Utils::AddManifestAttributeNew(const std::string& i_AttributeName,
                                    const std::string& i_AttributeValue) {
  ProjectManifest().AddAttribute(i_AttributeName, i_AttributeValue);
}

// Goes to RemoveApplicationAttributes, whereas RemoveManifestAttribute goes to
// RemoveNamedElements; despite the similar names, one can't stand in for the other.
void Utils::RemoveManifestAttributeNew(const std::string& i_AttributeName) {
  ProjectManifest().RemoveApplicationAttributes(i_AttributeName);
}

void Utils::RemoveManifestAttribute(const std::string& i_AttributeName) {
  ProjectManifest().RemoveNamedElements(i_AttributeName);
}

void Utils::UpdateAndroidManifestPackageName(const std::string& i_PackageName) {
  ProjectManifest().UpdatePackageName(i_PackageName);
}
