#pragma once
// The --dump-state document: a JSON object written at exit, one key per registered section.
// The host's sections (scene, frame, time, log, settings) and the framework's (gameState,
// currentLevel, openedScreens) are built in; gameplay adds its own (car, aiCars) with Register.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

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
  // Back to the built-in sections only (tests).
  static void ResetSections();

  static nlohmann::json Build(const sky::Engine& engine);
  // False with `error` ("FILE: reason") when the file cannot be written.
  static bool Write(const std::string& path, const sky::Engine& engine, std::string& error);
};

}  // namespace skyramp
