#pragma once
// Tags a trigger check may look for; a member matches a scene object whose tag is the
// member's name spelled exactly.
#include <cstdint>
#include <string>

enum class eTags : std::int32_t { Eggs = 0, Car = 1 };

// The member's name ("" for a value without one).
std::string TagName(eTags i_Tag);
