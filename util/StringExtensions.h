/*
 * Tells whether text is absent or empty, for four ways of holding it; absence is tested first, so
 * nothing missing is dereferenced. Whitespace counts as content.
 */
#pragma once
// String tests.
#include <optional>
#include <string>

class StringExtensions {
 public:
  static bool IsNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }
  static bool IsNullOrEmpty(const std::string& s) { return s.empty(); }
  static bool IsNullOrEmpty(const std::string* s) { return s == nullptr || s->empty(); }
  static bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }
};
