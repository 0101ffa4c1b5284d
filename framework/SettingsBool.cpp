/*
 * Keeps booleans as integers in the settings store; the caller's default applies only when the key
 * is absent, so a stored 2 reads as false.
 */
#include "framework/SettingsBool.h"

#include "engine/store/SettingsStore.h"

bool SettingsBool::GetBool(const std::string& key, bool i_Default) {
  sky::SettingsStore& store = sky::SettingsStore::Current();
  if (!store.HasKey(key)) return i_Default;
  return store.GetInt(key, 0) == 1;
}

void SettingsBool::SetBool(const std::string& key, bool state) {
  sky::SettingsStore::Current().SetInt(key, state ? 1 : 0);
}
