/*
 * Lets json::Parse hand bytes that pass IsPacked to ParsePacked.
 */
#include "engine/assets/PackedJson.h"

namespace sky {

bool TakesPackedJson() {
  return true;
}

}  // namespace sky
