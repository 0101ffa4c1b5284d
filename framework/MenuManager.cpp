#include "framework/MenuManager.h"

#include "framework/ExecutionOrder.h"

SKY_REGISTER_COMPONENT_ORDERED(MenuManager, eExecutionOrder::MenuManager);
