#include "app/ProcessEnd.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace skyramp {
namespace {

bool g_endsAfterRun = false;

// Never destroyed: what it holds goes with the process.
std::vector<std::shared_ptr<void>>& Remains() {
  static auto* remains = new std::vector<std::shared_ptr<void>>();
  return *remains;
}

}  // namespace

void EndProcessAfterRun() {
  g_endsAfterRun = true;
}

void LeaveToProcessEnd(std::shared_ptr<void> remains) {
  if (g_endsAfterRun) Remains().push_back(std::move(remains));
}

void EndProcess(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  // What is left on purpose is reachable from Remains(), so only real leaks are reported.
  __lsan_do_leak_check();
#endif
  _exit(code);
}

}  // namespace skyramp
