#pragma once
// A reference to an asset of the resource store: its full path and the path the store finds it
// under.
#include <string>

struct ResourcesObject {
  std::string m_FullPath;
  std::string m_Path;

  const std::string& Path() const { return m_Path; }
  void SetPath(std::string path) { m_Path = std::move(path); }
};
