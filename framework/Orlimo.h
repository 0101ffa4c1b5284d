#pragma once
// The publisher start-up component: created once after the first scene has loaded, it lives on
// a root object that survives scene loads and starts the ads mediation SDK and, optionally, the
// social SDK. Nothing waits for either.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sky {
class Engine;
}

class Orlimo : public sky::Component {
 public:
  static inline sky::Ref<Orlimo> _instance;
  // Designer-set: also start the social SDK.
  bool _alsoInitializeSocialSDK = true;

  // Called by the host once after the first scene has loaded.
  static void InitializeOnLoad();
  // Hooks InitializeOnLoad to the engine's first scene load.
  static void InstallOn(sky::Engine& engine);

  void OnCreate() override;
  void OnFirstTick() override;

  void InitSocialSdk();
  // Completion callback of the social SDK.
  void OnSocialSdkInitialized();
};
