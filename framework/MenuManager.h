#pragma once
// The game's menu manager, the component the scene carries.
#include "framework/MenuManagerBase.h"

class MenuManager : public MenuManagerBase {};
