/*
 * Registers the score tile component and binds its two values by name.
 */
#include "gameplay/ScoreObj.h"
#include "engine/assets/Fields.h"

#include "engine/core/ComponentRegistry.h"

SKY_REGISTER_COMPONENT(ScoreObj);

SKY_FIELDS(ScoreObj, field("scoreInt", &ScoreObj::scoreInt),
           field("isKinematicObj", &ScoreObj::isKinematicObj));
