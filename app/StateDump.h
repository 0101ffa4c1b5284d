#pragma once
// The --dump-state document: a JSON object written at exit, one key per registered section.
// The host's sections (scene, frame, time, log, settings, counts) and the framework's (gameState,
// currentLevel, openedScreens) are built in; the game's own (car, aiCars) are added by a file of
// the executable that names them with SKYRAMP_STATE_SECTION, so the dump depends on the game
// and not the other way round.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Result.h"

namespace sky {
class Engine;
}

namespace skyramp {

class StateDump {
 public:
  using Section = std::function<nlohmann::json(const sky::Engine&)>;

  // A later registration under the same key replaces the earlier one.
  static void Register(const std::string& key, Section section);
  static void Unregister(const std::string& key);
  // A section of every run (SKYRAMP_STATE_SECTION): kept by ResetSections.
  static bool RegisterStanding(const std::string& key, Section section);
  // Back to the built-in and standing sections (tests).
  static void ResetSections();

  static nlohmann::json Build(const sky::Engine& engine);
  // An error "FILE: reason" when the file cannot be written.
  static sky::Result<void> Write(const std::string& path, const sky::Engine& engine);
};

}  // namespace skyramp

// In a .cpp of app/:  SKYRAMP_STATE_SECTION("car", [](const sky::Engine& e) { ... });
#define SKYRAMP_STATE_SECTION_CONCAT(a, b) a##b
#define SKYRAMP_STATE_SECTION_NAME(n) SKYRAMP_STATE_SECTION_CONCAT(skyramp_state_section_, n)
#define SKYRAMP_STATE_SECTION(key, ...)                       \
  static const bool SKYRAMP_STATE_SECTION_NAME(__COUNTER__) = \
      ::skyramp::StateDump::RegisterStanding(key, __VA_ARGS__)
