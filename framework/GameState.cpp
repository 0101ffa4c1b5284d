/*
 * Ties each value of the two level-cycle enums to a text name that other code can look up. A value
 * added to either enum needs an entry here as well.
 */
#include "framework/GameState.h"

#include "engine/assets/EnumNames.h"

// Stored and shown by name (designer fields, state dumps).
SKY_ENUM_NAMES(eGameState, {"Idle", eGameState::Idle}, {"Playing", eGameState::Playing},
               {"Paused", eGameState::Paused}, {"GamePreOver", eGameState::GamePreOver},
               {"GameOver", eGameState::GameOver}, {"Finished", eGameState::Finished},
               {"IsReloading", eGameState::IsReloading});
// The debug button names its scene object from this table, so changing a text here also changes
// the object name that its design step sets.
SKY_ENUM_NAMES(eGameLoopDebugType, {"Complete", eGameLoopDebugType::Complete},
               {"FailedWithRevive", eGameLoopDebugType::FailedWithRevive},
               {"Failed", eGameLoopDebugType::Failed}, {"PrevLevel", eGameLoopDebugType::PrevLevel},
               {"NextLevel", eGameLoopDebugType::NextLevel},
               {"ResetLevel", eGameLoopDebugType::ResetLevel},
               {"ResetGame", eGameLoopDebugType::ResetGame});
