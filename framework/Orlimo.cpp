/*
 * Starts the ads SDK and, if the flag is set, the social SDK from one component that outlives
 * scene changes. InstallOn hooks InitializeOnLoad to the first scene load, which creates the
 * object unless one named "Orlimo" is already there. OnCreate then claims _instance, and
 * OnFirstTick starts the SDKs.
 */
#include "framework/Orlimo.h"

#include "engine/assets/Fields.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"

SKY_REGISTER_COMPONENT(Orlimo);
SKY_FIELDS(Orlimo, field("_alsoInitializeSocialSDK", &Orlimo::_alsoInitializeSocialSDK));

void Orlimo::InitializeOnLoad() {
  sky::Engine& engine = sky::Engine::Current();
  if (engine.FindObject("Orlimo")) return;
  engine.CreateObject("Orlimo").AddComponent<Orlimo>();
}

void Orlimo::InstallOn(sky::Engine& engine) {
  engine.OnFirstSceneLoaded.Add([] { InitializeOnLoad(); });
}

void Orlimo::OnCreate() {
  if (_instance && _instance.Get() != this) {
    sky::Log::Warning("Instance of Orlimo already exists!");
    Object().Owner().DestroyImmediate(Object());
    // Leaving here keeps a duplicate from replacing _instance.
    return;
  }
  _instance = this;
  Object().SetSurvivesSceneLoad(true);
}

void Orlimo::OnFirstTick() {
  sky::AdsSdk& ads = sky::Platform::Ads();
  ads.SetSdkKey(sky::AdsSdkKey());
  ads.Initialize();
  ads.OnSdkInitialized.Add([] { sky::Log::Info("[Orlimo] Ads mediation SDK is initialized."); });
  if (!_alsoInitializeSocialSDK) return;
  sky::SocialSdk& social = sky::Platform::Social();
  // An SDK that is already running only needs activating; otherwise activation waits for the
  // completion callback.
  if (social.IsInitialized())
    social.ActivateApp();
  else
    InitSocialSdk();
}

void Orlimo::InitSocialSdk() {
  // The callback may outlive this component, so it holds a Ref and tests it instead of using a raw
  // pointer.
  sky::Ref<Orlimo> self(this);
  sky::Platform::Social().Initialize([self] {
    if (self) self->OnSocialSdkInitialized();
  });
}

void Orlimo::OnSocialSdkInitialized() {
  sky::Platform::Social().ActivateApp();
  sky::Log::Info("[Orlimo] Social SDK is initialized.");
}
