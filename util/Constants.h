#pragma once
// Constant strings of the framework.
class Constants {
 public:
  static constexpr const char* k_AndroidManifestPath = "Assets/Plugins/Android/AndroidManifest.xml";
  static constexpr const char* k_None = "None";
};
