#pragma once
// The game's managers hub, the component the scene carries.
#include "framework/ManagersBase.h"

class Managers : public ManagersBase {};
