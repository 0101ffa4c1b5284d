#pragma once
// Sets the development-build flag for one test and puts back what it was, so that a test
// behaves the same in every build type.
#include "engine/core/Engine.h"

class DevelopmentBuildScope {
 public:
  explicit DevelopmentBuildScope(bool on) : previous_(sky::Engine::IsDevelopmentBuild()) {
    sky::Engine::SetDevelopmentBuild(on);
  }
  ~DevelopmentBuildScope() { sky::Engine::SetDevelopmentBuild(previous_); }
  DevelopmentBuildScope(const DevelopmentBuildScope&) = delete;
  DevelopmentBuildScope& operator=(const DevelopmentBuildScope&) = delete;

 private:
  bool previous_;
};
