/*
 * Gives each sound test clean process-wide state and direct access to the engine, device and
 * configuration. SetUp empties the stores, fills them and starts an engine; a test then calls
 * Manager() to build the sound manager in it. Calling StartEngine() again acts as a restart:
 * engine and device are new, while configuration, clips and settings stay.
 */
#pragma once
// A sound manager with its three channels on a null audio device, a fresh configuration asset
// and settings store, and short clips in the resource store under "Audio/<name>".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"
#include "framework/GameConfig.h"
#include "framework/SoundManager.h"

namespace sound_test {

// Mono at 8000 samples a second, so 0.5 seconds gives 4000 samples. The peak of 6000 fits well
// within 16 bits.
inline std::unique_ptr<sky::AudioClip> ToneClip(double seconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(6000 * std::sin(i * 0.2));
  return sky::AudioClip::FromSamples(std::move(samples), 1, 8000);
}

class SoundScene : public testing::Test {
 protected:
  void SetUp() override {
    sky::SettingsStore::ResetCurrent();
    auto& store = sky::ResourceStore::Get();
    store.Clear();
    store.SetProvider(nullptr);
    GameConfig::ResetInstance();
    // The store owns the configuration; this pointer is borrowed and is valid until the store is
    // cleared.
    config = static_cast<GameConfig*>(&store.Add("GameConfig", std::make_unique<GameConfig>()));
    // Tests count on these lengths: 2 seconds for Song, 0.5 for the others.
    for (const char* name : {"Click", "Pop", "Thud", "Chime", "Song"})
      store.Add(std::string("Audio/") + name, ToneClip(name == std::string("Song") ? 2.0 : 0.5));
    StartEngine();
  }
  void TearDown() override {
    // The engine goes first, as its sources point at clips that the store owns.
    engine.reset();
    sky::ResourceStore::Get().Clear();
    GameConfig::ResetInstance();
    sky::SettingsStore::ResetCurrent();
  }

  // A new program run on the same store.
  void StartEngine() {
    // Without this reset the new engine would be built while the old one still exists.
    engine.reset();
    engine = std::make_unique<sky::Engine>();
    auto null = std::make_unique<sky::NullAudioDevice>(sky::NullAudioDevice::Starts::Record);
    // Taken before ownership moves to the audio system; each restart replaces it, so earlier
    // pointers to the device go stale.
    device = null.get();
    sky::AudioSystem::Of(*engine).SetDevice(std::move(null));
  }

  static sky::AudioClip* Clip(const std::string& name) {
    return sky::ResourceStore::Get().Load<sky::AudioClip>("Audio/" + name);
  }

  // The manager as the scene carries it: every field set before its creation moment.
  SoundManager& Manager(bool withUiSource = true) {
    // The batch delays creation until EndBatch, so the manager already has its channels when it
    // applies the saved mutes.
    engine->BeginBatch();
    auto& root = engine->CreateObject("SoundManager");
    auto source = [&](const std::string& name) {
      return engine->CreateObject(name, &root).AddComponent<sky::AudioSource>();
    };
    auto* manager = root.AddComponent<SoundManager>();
    manager->MusicSource = source("MusicSource");
    manager->MusicSource->loop = true;
    manager->MusicSource->clip = Clip("Song");
    manager->SFXGameAudioSource = source("SFXGameAudioSource");
    if (withUiSource) manager->SFXUIAudioSource = source("SFXUIAudioSource");
    manager->UIClickSFX = Clip("Click");
    engine->EndBatch();
    return *manager;
  }

  // Clip names in the order they started, with the "Audio/" prefix.
  std::vector<std::string> PlayedClips() const {
    std::vector<std::string> out;
    for (const auto& play : device->Plays()) out.push_back(play.clip);
    return out;
  }

  std::unique_ptr<sky::Engine> engine;
  sky::NullAudioDevice* device = nullptr;
  GameConfig* config = nullptr;
};

}  // namespace sound_test
