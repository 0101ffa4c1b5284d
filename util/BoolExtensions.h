/*
 * Returns the opposite of a boolean; the caller's own variable stays unchanged.
 */
#pragma once
// Boolean helpers.
class BoolExtensions {
 public:
  static bool Toggle(bool item) { return !item; }
};
