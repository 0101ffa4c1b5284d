#pragma once
// A marker for camera objects; runs last in every moment through its execution order.
#include "engine/core/Component.h"

class CameraBehaviour : public sky::Component {};
