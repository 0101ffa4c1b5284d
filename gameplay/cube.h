#pragma once
// A marker component with no fields and no behaviour.
#include "engine/core/Component.h"

class cube : public sky::Component {};
