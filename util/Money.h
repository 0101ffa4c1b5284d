#pragma once
// A money amount: a decimal always held at two places at most (rounded, midpoints away from
// zero, when made from a decimal).
#include "util/Decimal.h"
#include "util/NumberExtensions.h"

class Money {
 public:
  Money() = default;
  Money(const Decimal& value) : m_Value(NumberExtensions::Rounded(value, 2)) {}
  Money(const Money&) = default;
  Money& operator=(const Money&) = default;

  const Decimal& Value() const { return m_Value; }
  operator Decimal() const { return m_Value; }

 private:
  Decimal m_Value;
};
