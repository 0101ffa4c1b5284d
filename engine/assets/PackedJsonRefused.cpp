/*
 * Makes json::Parse read its input as text, even packed bytes.
 */
#include "engine/assets/PackedJson.h"

namespace sky {

bool TakesPackedJson() {
  return false;
}

}  // namespace sky
