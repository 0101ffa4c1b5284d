/*
 * Filters each line by level, then counts it, hands it to the newest capture and prints it through
 * spdlog or, after shutdown, straight to stderr. The helpers named after levels all go through
 * Write, so the same rules hold for them. The counts, minimum level, console switch and capture
 * pointer are shared by the whole process. Captures form a chain, each remembering the one it
 * replaced.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace sky {
namespace {

LogCapture* g_capture = nullptr;
LogLevel g_minimum = LogLevel::Info;
bool g_console = true;
std::array<std::size_t, 4> g_counts{};
// Loading and closing threads log too: the counts and the capture take one line at a time.
std::mutex g_linesMutex;
// Set at the end of the run: from then on lines go straight to stderr, which outlives every
// static object, so owners destroyed during static destruction can still say what they lost.
bool g_shutDown = false;

void MarkShutDown() {
  g_shutDown = true;
}

spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto made = std::make_shared<spdlog::logger>("skyramp", sink);
    made->set_pattern("%^[%l]%$ %v");
    // The logger itself lets every level through; g_minimum in Write alone decides what is
    // dropped.
    made->set_level(spdlog::level::trace);
    // Runs before the static objects made earlier are destroyed, and before this logger is.
    std::atexit(MarkShutDown);
    return made;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

// The console's line, without colours.
void WritePlain(LogLevel level, std::string_view text) {
  const auto name = spdlog::level::to_string_view(ToSpd(level));
  // The precision arguments bound both texts, because a string_view need not end in a null
  // character.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
               static_cast<int>(text.size()), text.data());
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
  // Relies on LogLevel running from Debug up to Error; the same values index g_counts, so a new
  // level needs a larger array.
  if (level < g_minimum) return;
  {
    // The lock ends before printing, so lines from two threads may reach the console in another
    // order than the capture.
    const std::lock_guard lock(g_linesMutex);
    ++g_counts[static_cast<std::size_t>(level)];
    if (g_capture) g_capture->lines_.push_back({level, std::string(text)});
  }
  if (!g_console) return;
  if (g_shutDown)
    WritePlain(level, text);
  else
    Console().log(ToSpd(level), text);
}

void Shutdown() {
  // A second call must not touch the logger again, so it only flushes while the flag is still
  // unset.
  if (!g_shutDown) Console().flush();
  MarkShutDown();
}

void Debug(std::string_view text) {
  Write(LogLevel::Debug, text);
}
void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void SetMinimumLevel(LogLevel level) {
  g_minimum = level;
}
void SetConsoleEnabled(bool enabled) {
  g_console = enabled;
}
std::size_t Count(LogLevel level) {
  const std::lock_guard lock(g_linesMutex);
  return g_counts[static_cast<std::size_t>(level)];
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

bool ParseLevel(std::string_view name, LogLevel& out) {
  // Names must match LevelName exactly, in lower case; on failure `out` keeps its old value.
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (name == LevelName(level)) {
      out = level;
      return true;
    }
  }
  return false;
}

}  // namespace Log

LogCapture::LogCapture() : previous_(g_capture) {
  g_capture = this;
}
// Captures must end in the reverse order of their creation, or g_capture would be set back to one
// that is already gone.
LogCapture::~LogCapture() {
  g_capture = previous_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  for (const auto& line : lines_) out.push_back(line.text);
  return out;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  return CountOf(text) > 0;
}

// Compares whole lines, not parts of them: "lost" does not count a line reading "lost 3".
std::size_t LogCapture::CountOf(std::string_view text) const {
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [&](const LogLine& line) { return line.text == text; }));
}

}  // namespace sky
