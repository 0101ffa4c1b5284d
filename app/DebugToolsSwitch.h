#pragma once
// --debug-tools: switches the debug panel and the frame-rate counter on in the loaded
// configuration for this run only. A release build ignores it (one information line says so).
namespace skyramp {

// True when the tools were switched on.
bool SwitchOnDebugTools();

}  // namespace skyramp
