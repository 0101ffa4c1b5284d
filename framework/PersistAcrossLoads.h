#pragma once
// Keeps its scene object alive across scene loads and removes later copies of it (same name at
// the same index among its siblings).
#include <set>
#include <string>

#include "engine/core/Component.h"

class PersistAcrossLoads : public sky::Component {
 public:
  static inline std::set<std::string> PersistentSceneObjects;

  void OnCreate() override;
  void OnQuit() override;

  const std::string& Key() const { return m_Key; }

 private:
  std::string m_Key;
};
