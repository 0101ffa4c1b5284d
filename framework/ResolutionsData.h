#pragma once
// A table of known screen resolutions for design tools; a lookup matches either orientation.
#include <string>
#include <vector>

class ResolutionsData {
 public:
  class ResolutionData {
   public:
    std::string Name;
    int Width = 0;   // pixels
    int Height = 0;  // pixels
    float DPI = 0;

    // Width + ", " + Height + ", " + DPI.
    std::string NameLabel() const;
    // Name + " " + NameLabel.
    std::string ToString() const;
  };

  // Stored with the asset.
  std::vector<ResolutionData> m_ResolutionDatas;
  // Enables the lookup's log lines (together with debug mode).
  bool IsDebugEnabled = true;

  // The entry for the main view's current pixel size; nullptr when none.
  const ResolutionData* GetResolutionData() const;
  // The first entry of (width, height) or (height, width); nullptr when none.
  const ResolutionData* GetResolutionData(int i_Width, int i_Height) const;
};
