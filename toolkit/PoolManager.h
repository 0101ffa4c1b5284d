#pragma once
// The game's object pool (it defines no pool types).
#include "toolkit/PoolManagerBase.h"

class PoolManager : public PoolManagerBase {};
