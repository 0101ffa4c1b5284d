#pragma once
// A development-build switch that asks for dummy advertisements instead of real ones, with a
// notification when it changes. A plain record, stored with whatever holds it.
#include <string>

#include "engine/core/Event.h"
#include "framework/StaticEvent.h"

class AdsMediation {
 public:
  using UseDummyAdsOnDeviceFromTestSuiteChange = sky::Event<bool>;
  static inline UseDummyAdsOnDeviceFromTestSuiteChange
      OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent = MakeStaticEvent<bool>();

  // Stored, hidden from the designer.
  bool m_UseDummyAdsOnDevice = false;
  std::string dummyText;

  // The switch, in a development build only.
  bool GetUseDummyAdsOnDevice() const;
  void SetForceUseDummyAdsOnDevice(bool i_Value);
  void ToggleForceUseDummyAdsOnDevice();
};
