#pragma once
// Information, warning and error lines (plus debug) through spdlog, with per-level counts and
// a capture that tests use to assert exact texts.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// The end of the run: later lines (from static destructors) are written to stderr directly.
void Shutdown();

// Lines below this level are neither printed nor counted nor captured.
void SetMinimumLevel(LogLevel level);
// Turns console printing off (tests keep their output quiet); counting and capture go on.
void SetConsoleEnabled(bool enabled);
std::size_t Count(LogLevel level);
const char* LevelName(LogLevel level);
bool ParseLevel(std::string_view name, LogLevel& out);
}  // namespace Log

// Records every line written while it lives (the newest capture wins when nested).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(LogLevel level) const;
  bool Contains(std::string_view text) const;
  std::size_t CountOf(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* previous_ = nullptr;
};

}  // namespace sky
