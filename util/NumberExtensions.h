#pragma once
// Rounding of decimal amounts.
#include "util/Decimal.h"

class NumberExtensions {
 public:
  // `value` to `decimals` places, midpoints away from zero: 2.345 -> 2.35, -2.345 -> -2.35.
  static Decimal Rounded(const Decimal& value, int decimals) { return value.Rounded(decimals); }
};
