#pragma once
// Where a collider stands against a trigger this physics step, named for the hook it calls.
namespace sky {

enum class TriggerPhase { Enter, Stay, Exit };

}  // namespace sky
