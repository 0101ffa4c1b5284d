/*
 * Registers the scene's menu manager, which takes its fields from the base.
 */
#include "framework/MenuManager.h"

#include "engine/assets/Fields.h"
#include "framework/ExecutionOrder.h"

SKY_REGISTER_COMPONENT_ORDERED(MenuManager, eExecutionOrder::MenuManager);
SKY_FIELDS(MenuManager, inherit<MenuManagerBase>());
