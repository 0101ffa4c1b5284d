/*
 * Finds the table entry for a screen size and turns entries into text. The lookup without
 * arguments passes the current screen size to the two-argument one, which scans the table and may
 * log the outcome, using the labels for its message. The returned pointer points into
 * m_ResolutionDatas, so it is valid only until that list changes.
 */
#include "framework/ResolutionsData.h"

#include "engine/core/FloatText.h"
#include "engine/core/Log.h"
#include "engine/ui/Input.h"
#include "framework/GameConfig.h"

namespace {

// Shortest text that reads back as the same float ("420", "2.75").
std::string FloatText(float value) {
  return sky::ShortestText(value);
}

}  // namespace

std::string ResolutionsData::ResolutionData::NameLabel() const {
  // Width 1080, Height 1920 and DPI 420 give "1080, 1920, 420".
  return std::to_string(Width) + ", " + std::to_string(Height) + ", " + FloatText(DPI);
}

std::string ResolutionsData::ResolutionData::ToString() const {
  return Name + " " + NameLabel();
}

const ResolutionsData::ResolutionData* ResolutionsData::GetResolutionData() const {
  const sky::Input& input = sky::Input::Current();
  return GetResolutionData(input.ScreenWidth(), input.ScreenHeight());
}

const ResolutionsData::ResolutionData* ResolutionsData::GetResolutionData(int i_Width,
                                                                          int i_Height) const {
  const ResolutionData* found = nullptr;
  for (const ResolutionData& entry : m_ResolutionDatas) {
    // An entry of 1080 by 1920 also answers for 1920 by 1080; with duplicates the earliest entry
    // wins.
    if ((entry.Width == i_Width && entry.Height == i_Height) ||
        (entry.Width == i_Height && entry.Height == i_Width)) {
      found = &entry;
      break;
    }
  }
  const GameConfig* config = GameConfig::Instance();
  // A missing configuration only silences the log; the result is the same.
  if (!IsDebugEnabled || !config || !config->Debug.GetDebugMode()) return found;
  if (found) {
    sky::Log::Info("ResolutionData = " + found->ToString());
  } else {
    sky::Log::Error("ResolutionData for " + std::to_string(i_Width) + " " +
                    std::to_string(i_Height) +
                    " not found. pls add this info to gameConfigV2 (ctrl+shift+t) \n NOTE: this "
                    "info needs only for Editor mode");
  }
  return found;
}
