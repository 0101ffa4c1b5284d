/*
 * Registers the marker component, which has no fields to bind.
 */
#include "gameplay/cube.h"
#include "engine/assets/Fields.h"

#include "engine/core/ComponentRegistry.h"

SKY_REGISTER_COMPONENT(cube);

SKY_FIELDS(cube);
