#pragma once
// Value checks for field declarations: a value the type allows but the thing it describes
// cannot have (a mass of 0, a negative drag) is refused at the field's path when a file is
// read, instead of surfacing later as a simulation gone to NaN.
//
//   field("mass", &Rigidbody::mass_, check::Positive)
//
// A check returns the error message, empty when the value is sound.
#include <string>

#include "engine/assets/Json.h"

namespace sky::check {

// The value as it is saved, for messages.
inline std::string FloatText(float value) {
  return OrderedJson(json::FloatForText(value)).dump();
}

inline std::string Positive(const float& value) {
  return value > 0 ? std::string() : "must be above 0, got " + FloatText(value);
}

inline std::string NotNegative(const float& value) {
  return value >= 0 ? std::string() : "must be 0 or more, got " + FloatText(value);
}

}  // namespace sky::check
