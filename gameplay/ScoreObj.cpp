#include "gameplay/ScoreObj.h"

#include "engine/core/ComponentRegistry.h"

SKY_REGISTER_COMPONENT(ScoreObj);
