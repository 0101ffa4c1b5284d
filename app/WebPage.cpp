#include <emscripten.h>

#include <string>

#include "app/StateDump.h"
#include "engine/core/Engine.h"

// The page's window.skyramp.dumpState() (skyramp.html): the running game's state dump as JSON
// text; empty once the run is over (the page then reads the dump the run left at its end).
extern "C" EMSCRIPTEN_KEEPALIVE const char* skyramp_dump_state() {
  static std::string text;
  text = sky::Engine::HasCurrent() ? skyramp::StateDump::Build(sky::Engine::Current()).dump() : "";
  return text.c_str();
}
