#pragma once
// Booleans on the settings store: stored as 1 or 0, read as true exactly when the value is 1.
#include <string>

class SettingsBool {
 public:
  static bool GetBool(const std::string& key, bool i_Default);
  static void SetBool(const std::string& key, bool state);
};
