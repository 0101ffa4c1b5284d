#include "gameplay/cube.h"

#include "engine/core/ComponentRegistry.h"

SKY_REGISTER_COMPONENT(cube);
