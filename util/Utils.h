#pragma once
// The framework's platform helpers: store links, the project's Android manifest, user-interface
// space, copying and deleting files below the application data path, and small generic helpers.
// No instances; the few counters are shared static state of the main thread.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "util/ResourcesObject.h"

namespace sky {
class AudioSource;
class Canvas;
class Mesh;
class SceneObject;
}  // namespace sky

class Utils {
 public:
  // The sources muted by the last MuteAllAudioSources; none before the first.
  static inline std::optional<std::vector<sky::Ref<sky::AudioSource>>> m_AudioSources;
  // Mutes every playing, unmuted source on an active object of the current scene and keeps them.
  static void MuteAllAudioSources();
  // Unmutes the kept sources that still exist (again on every call).
  static void UnMuteAllAudioSources();

  // Store links ("market://details?id=" + id). An empty id logs an error and opens nothing.
  static void OpenUrlStore(const std::string& i_GooglePlayId);
  static void OpenCrossPromoUrlStore(const std::string& i_GooglePlayId);
  static std::string GetUrlStore(const std::string& i_GooglePlayId);

  // The folder the build-preparation tools work below: the project's asset root (assets/ or
  // --assets), never the user's data folder.
  static std::string ApplicationDataPath();
  // ApplicationDataPath() + "/Plugins/Android/AndroidManifest.xml".
  static std::string AndroidManifestPath();

  // The manifest family (see AndroidManifestFile). i_NodeName is an XPath attribute test such as
  // "android:name='com.example.key'", given by the caller.
  static std::string FetchAndroidManifestData(const std::string& i_NodeName);
  static void SaveAndroidManifestData(const std::string& i_Value, const std::string& i_NodeName);
  static bool IsAttributionExists(const std::string& i_NodeName);
  static std::string GetAndroidManifestPackageName();
  static void AddManifestNode(const std::string& i_AttributeName,
                              const std::string& i_AttributeValue);
  static void AddManifestAttributeNew(const std::string& i_AttributeName,
                                      const std::string& i_AttributeValue);
  static void RemoveManifestAttributeNew(const std::string& i_AttributeName);
  static void RemoveManifestAttribute(const std::string& i_AttributeName);
  static void UpdateAndroidManifestPackageName(const std::string& i_PackageName);

  // A world point seen by the main camera, as a point of the canvas (canvas units, bottom-left
  // origin, z 0): an element anchored at the canvas's bottom-left corner with this anchored
  // position sits over the world point.
  static sky::Vec3 WorldToUISpace(const sky::Canvas& parentCanvas, const sky::Vec3& worldPos);
  // The same from a screen point (pixels, bottom-left origin; x and y are used).
  static sky::Vec3 ScreenToUISpace(const sky::Canvas& parentCanvas, const sky::Vec3& i_ScreenPos);

  // Files. Counters since start-up, never reset.
  static inline int CopiedFiles = 0;
  static inline int CopiedFolders = 0;
  // Deletes the file or folder at ApplicationDataPath() + i_Path (no separator added). Refuses
  // (one error line, false) a path that is empty or leads to or outside the root.
  static bool RemoveFileOrDirectoryRelativePath(const std::string& i_Path);
  // Copies a folder tree. File-system failures (an existing file without i_Overwrite among
  // them) throw std::filesystem::filesystem_error to the caller.
  static void CopyFolder(const std::string& sourceFolder, const std::string& destFolder,
                         bool i_Overwrite);
  // Copies a file when it exists, creating the destination's folder; throws like CopyFolder.
  static void CopyFile(const std::string& sourceFile, const std::string& destFile,
                       bool i_Overwrite);

  // The name of the calling function (without its class), filled in at the call site.
  // std::source_location would do, but the clang of the fuzz build cannot compile it.
  static std::string GetFuncName(const char* caller = __builtin_FUNCTION()) { return caller; }
  static void SetVertexColor(const sky::Color& i_Color, sky::Mesh& i_Mesh);
  // There is no editor log window: clears the terminal the log is printed to, when it is one;
  // a log going to a file or a pipe is left alone.
  static void ClearConsole();
  static void ToggleBool(bool& i_Value) { i_Value = !i_Value; }
  // Named members of an enumeration, from its name table (SKY_ENUM_NAMES).
  template <class E>
  static int GetEnumLength() {
    return static_cast<int>(sky::EnumNames<E>::Table().size());
  }
  template <class E>
  static int GetEnumLength(E) {
    return GetEnumLength<E>();
  }
  static void QuitApplication();
  // A copy of the template at the object's path (assets/templates/PATH.json) in the current
  // scene; nullptr with an error line when there is none.
  static sky::SceneObject* InstantiateResourcesObject(const ResourcesObject& i_Object);

  // Removes the entries equal to nullptr, from the last to the first.
  template <class T>
  static void ClearNullInList(std::vector<T>& i_List) {
    for (std::size_t i = i_List.size(); i-- > 0;)
      if (i_List[i] == nullptr) i_List.erase(i_List.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Removes the keys whose value reads as null; a Ref to a destroyed object does.
  template <class Map>
  static void ClearNullInDic(Map* i_SortedList) {
    if (!i_SortedList || i_SortedList->empty()) return;
    std::vector<typename Map::key_type> nulls;
    for (const auto& [key, value] : *i_SortedList)
      if (value == nullptr) nulls.push_back(key);
    for (const auto& key : nulls) i_SortedList->erase(key);
  }
  template <class Map>
  static void ClearNullInDic(Map& i_SortedList) {
    ClearNullInDic(&i_SortedList);
  }
  // Makes the list when the variable holds none, then empties it.
  template <class V>
  static void InitAndClearDic(std::optional<std::map<int, V>>& i_SortedList) {
    if (!i_SortedList) i_SortedList.emplace();
    i_SortedList->clear();
  }
};
