/*
 * Stores the dummy-advertisement switch and announces changes made through its methods. Listeners
 * receive the raw flag, while the getter also requires a development build, so in other builds the
 * two can differ.
 */
#include "framework/AdsMediation.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"

SKY_FIELDS(AdsMediation, field("m_UseDummyAdsOnDevice", &AdsMediation::m_UseDummyAdsOnDevice),
           field("dummyText", &AdsMediation::dummyText));

bool AdsMediation::GetUseDummyAdsOnDevice() const {
  return m_UseDummyAdsOnDevice && sky::Engine::IsDevelopmentBuild();
}

// The event fires even when the value is unchanged.
void AdsMediation::SetForceUseDummyAdsOnDevice(bool i_Value) {
  m_UseDummyAdsOnDevice = i_Value;
  OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Invoke(i_Value);
}

void AdsMediation::ToggleForceUseDummyAdsOnDevice() {
  m_UseDummyAdsOnDevice = !m_UseDummyAdsOnDevice;
  OnUseDummyAdsOnDeviceFromTestSuiteChangeEvent.Invoke(m_UseDummyAdsOnDevice);
}
