/*
 * Registers a component without fields under an explicit execution order.
 */
#include "gameplay/CameraBehaviour.h"
#include "engine/assets/Fields.h"

#include "engine/core/ComponentRegistry.h"
#include "framework/ExecutionOrder.h"

SKY_REGISTER_COMPONENT_ORDERED(CameraBehaviour, eExecutionOrder::CameraBehaviour);

SKY_FIELDS(CameraBehaviour);
